#pragma once
// The commands of the skinned main frame: a title button's action, and WISM on
// a right click, sent (not posted) to the main window as message 1282.
#include <windows.h>

#include <string_view>

namespace selk {

// Sends 1282 with wParam 0 and a new CommandRequest (number 0, the screen point
// as its position) whose reference passes to the window.
void sendFrameCommand(HWND window, std::string_view command, POINT screen);

}  // namespace selk
