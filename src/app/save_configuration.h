#pragma once
// Saving the program's settings: the main window's placement, then the tree
// without run-time state, skin keys and values equal to the defaults.
#include <windows.h>

namespace selk {

// Called when the main window closes, when the session ends and after the settings
// dialog. A file that cannot be written is left as it was, and nothing is reported:
// the close goes on either way.
void saveConfiguration(HWND mainWindow);

}  // namespace selk
