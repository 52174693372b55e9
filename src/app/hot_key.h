#pragma once
// The global hot key that brings the main window up: options.hotkey, a letter
// and a modifier digit ("d3" is Ctrl+Shift+D).
#include <windows.h>

namespace selk {

// Gives the window the hot key of options.hotkey. True when the system accepted
// it, and for an empty setting, which changes nothing; false for a setting that
// does not start with a letter.
bool registerHotKey(HWND window);

}  // namespace selk
