#pragma once
// The procedure every chat pane (message view and list box) runs in front of its
// control's own: the skinned frame of the element its window user value names.
#include <windows.h>

namespace selk {

// Window user values of the panes: which skin element frames them.
inline constexpr LONG_PTR kPaneFramePwnd = 1;
inline constexpr LONG_PTR kPaneFrameSwnd = 2;
inline constexpr LONG_PTR kPaneFrameCwnd = 3;
inline constexpr LONG_PTR kPaneFrameLwnd = 4;

// Stores the frame element as the window user value and puts the pane procedure in
// front of the control's current one (kept and called for every message).
bool attachPaneProcedure(HWND pane, LONG_PTR frameElement);

}  // namespace selk
