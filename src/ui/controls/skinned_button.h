#pragma once
// The window procedure that replaces the system "button" class for the whole
// process: push buttons, check boxes and group boxes drawn from the skin
// elements Button and checkbox. Installed by installControlClasses.
#include <windows.h>

namespace selk {

LRESULT CALLBACK skinnedButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace selk
