#pragma once
// Attention: wanted after !ANIMATE while another window is in front, or after a
// connection time-out; shown by the tray's attention frames and, when
// options.flashwindow is "yes", by flashing the window; ended by activation.
#include <windows.h>

namespace selk {

struct AttentionState {
    bool attention = false;
    int flashCount = 0;   // flashes since start
};

AttentionState& attentionState();

// !ANIMATE: nothing while the main window is in the foreground.
void raiseAttention(HWND window);
// The connection time-out: wanted even in the foreground; the next tick shows it.
void setAttention();
// Every WM_ACTIVATE of the main window.
void endAttention(HWND window);
// Timer 2 of the main window.
void flashTick(HWND window);

}  // namespace selk
