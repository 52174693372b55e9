#pragma once
// How long the program takes to switch between its chat windows, from the ask to
// the painted frame.
#include <windows.h>

#include <string>

namespace probe {

// True when the window and every visible window inside it have nothing left to
// paint (two questions to the wineserver a child).
bool painted(HWND window);

// A line of figures in milliseconds, or what went wrong.
struct SwitchTimes {
    bool measured = false;
    std::wstring line;
};

// <count> switches (message 1304) between random windows of ids first..last.
SwitchTimes switchTimes(HWND window, int first, int last, int count);

// <count> presses of Ctrl+Tab given as keyboard input to the window in front.
SwitchTimes keySwitchTimes(HWND window, int count);

}  // namespace probe
