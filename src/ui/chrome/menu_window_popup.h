#pragma once
// A popup menu shown at a point (nick list, channel list, tray icon, title bar):
// made, filled by the owner through 1281, kept on the screen, run by its loop and
// closed again.
#include <windows.h>

#include <cstdint>

namespace selk {

// Returns when the popup's loop ends: an entry was chosen (its request is then
// posted to the owner), Escape, Alt, a click outside or deactivation. The owner
// answers 1281 with menuId as wParam.
void showPopupMenu(HWND owner, HINSTANCE instance, uint16_t menuId, POINT screen);

}  // namespace selk
