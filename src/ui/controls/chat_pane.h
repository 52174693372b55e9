#pragma once
// The procedure every chat pane (message view and list box) runs in front of its
// control's own: the skinned frame of the element its window user value names, and
// the pane's owner, when it has one, before the control.
#include <windows.h>

#include "ui/skin/skin_bitmap_win32.h"

namespace selk {

// Window user values of the panes: which skin element frames them.
inline constexpr LONG_PTR kPaneFramePwnd = 1;
inline constexpr LONG_PTR kPaneFrameSwnd = 2;
inline constexpr LONG_PTR kPaneFrameCwnd = 3;
inline constexpr LONG_PTR kPaneFrameLwnd = 4;

// Stores the frame element as the window user value and puts the pane procedure in
// front of the control's current one (kept and called for every message).
bool attachPaneProcedure(HWND pane, LONG_PTR frameElement);

// Posted to a pane whose owner holds output back: the owner puts it in now.
inline constexpr UINT kPaneFlushMessage = WM_APP + 1;

// The object behind a pane that holds output back for it and may take messages
// before its control does.
struct PaneOwner {
    // Puts the output that waits into the control: called before the pane handles
    // any message that could read or draw it, and for kPaneFlushMessage.
    virtual void flushOutput() = 0;
    // Offered every message after the waiting output went in; true when the owner
    // handled it, and then the control never sees it and result is the answer.
    virtual bool takeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

protected:
    ~PaneOwner() = default;
};

// nullptr forgets the owner.
void setPaneOwner(HWND pane, PaneOwner* owner);

// The loaded skin element the pane's window user value names, or nullptr (the
// control keeps its own frame).
const SkinBitmap* paneFrameElement(HWND pane);

}  // namespace selk
