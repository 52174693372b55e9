#pragma once
// The global hot key that brings the main window up: options.hotkey, a letter
// and a modifier digit ("d3" is Ctrl+Shift+D).
#include <windows.h>

namespace selk {

// The id of the thread hot key used where the system has no window hot keys.
inline constexpr int kHotKeyId = 1;

// Gives the window the hot key of options.hotkey: the system's window hot key,
// or, where the system refuses those (Wine), a registered hot key whose WM_HOTKEY
// the window hands to onHotKey. True when one of them was accepted, and for an
// empty setting, which changes nothing; false for a setting that does not start
// with a letter.
bool registerHotKey(HWND window);

// WM_HOTKEY with kHotKeyId: what the system does for a window hot key.
void onHotKey(HWND window);

}  // namespace selk
