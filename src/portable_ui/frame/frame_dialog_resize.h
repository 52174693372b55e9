#pragma once
// A top-level dialog loses the system frame for the skin's: it is moved and
// resized so that its client area stays where the system frame put it.
namespace selk {

struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;   // skin.dialog.left, .top, .right, .bottom
};

struct SystemDialogFrame {
    int frameWidth = 0;      // SM_CXDLGFRAME
    int frameHeight = 0;     // SM_CYDLGFRAME
    int captionHeight = 0;   // SM_CYCAPTION
};

struct FramePlacement {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const FramePlacement&, const FramePlacement&) = default;
};

// The new outer placement for a dialog at window placement `current`.
FramePlacement skinnedDialogPlacement(const FramePlacement& current, const FrameMargins& skin,
                                      const SystemDialogFrame& system);

}  // namespace selk
