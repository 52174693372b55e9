#pragma once
// A plain window of one colour that a test puts in front of the program (to take
// the activation from it) or behind it (so that what shows through the program's
// outline is known).
#include <windows.h>

#include <functional>

namespace probe {

// Shows the window over rect for ms milliseconds, pumping its messages; calls
// shown once it is on the screen. False when it could not be created.
bool showCover(const RECT& rect, COLORREF colour, bool front, DWORD ms, const std::function<void()>& shown);

}  // namespace probe
