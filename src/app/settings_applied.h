#pragma once
// What the settings dialog needs of the running program: taking applied settings
// into use at once, connecting from the server list, and the registry.
#include <windows.h>

#include "ui/dialogs/settings/settings_dialog.h"

namespace selk {

SettingsHooks mainSettingsHooks(HWND mainWindow);

}  // namespace selk
