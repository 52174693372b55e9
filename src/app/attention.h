#pragma once
// Attention: wanted after !ANIMATE while another window is in front, or after a
// connection time-out; shown by the tray's attention frames and, when
// options.flashwindow is "yes", by flashing the window; ended by activation.
#include <windows.h>

#include <cstdint>
#include <string_view>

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

// A highlight or a private message in the chat window with this id (its caption
// and the line): while neither the main window nor one of its own is in front, the taskbar
// button flashes until the window comes up (options.highlight.flashtaskbar) and
// the tray icon shows a balloon with the caption and the line
// (options.highlight.balloon), whose click opens that window. True when the
// program was not in front.
bool announceLine(HWND window, int32_t windowId, std::string_view caption, std::string_view line);
// The window of the last balloon (0: none), which a click on it opens.
int32_t balloonWindow();

}  // namespace selk
