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

// Posted to a pane whose owner holds output back: the owner puts it in now.
inline constexpr UINT kPaneFlushMessage = WM_APP + 1;

// The owner of output that waits for the pane: called with the owner before the pane
// handles any message that could read or draw it, and for kPaneFlushMessage. A null
// function forgets the owner.
using PaneFlush = void (*)(void* owner);
void setPanePendingOutput(HWND pane, PaneFlush flush, void* owner);

}  // namespace selk
