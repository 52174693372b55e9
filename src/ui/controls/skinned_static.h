#pragma once
// The window procedure that replaces the system "static" class for the whole
// process: word-wrapped texts and etched frames in the parent's colours.
// Installed by installControlClasses.
#include <windows.h>

namespace selk {

LRESULT CALLBACK skinnedStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace selk
