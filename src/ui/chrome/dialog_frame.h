#pragma once
// The window procedure of the system dialog class for the whole process: every
// dialog gets the skin's dialog frame, caption and tiled background, and its
// control texts from the string table. Installed by installControlClasses.
#include <windows.h>

namespace selk {

// Unhandled messages go on to the platform's default dialog procedure.
LRESULT CALLBACK dialogFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace selk
