#include "portable_ui/frame/frame_dialog_resize.h"

namespace selk {

FramePlacement skinnedDialogPlacement(const FramePlacement& current, const FrameMargins& skin,
                                      const SystemDialogFrame& system) {
    const int fx = system.frameWidth, fy = system.frameHeight, c = system.captionHeight;
    FramePlacement placement;
    placement.x = current.x + fx - skin.left;
    placement.y = current.y - (skin.top - fy - c);
    placement.width = current.width + skin.left + skin.right - 2 * fx;
    placement.height = current.height + skin.top + skin.bottom - 2 * fy - c;
    return placement;
}

}  // namespace selk
