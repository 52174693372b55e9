#pragma once
// The settings dialog (8210): the page list, one page shown at a time, created
// when first shown, and OK, Cancel and Apply for all pages together.
#include <windows.h>

#include <functional>

#include "platform/registry.h"

namespace selk {

// What the dialog needs of the running program.
struct SettingsHooks {
    // After OK or Apply wrote the pages into the configuration: bring the running
    // program in line with it (skin, layout, tray, task bar, topmost, redraw, hot key).
    std::function<void(HWND dialog)> bringInLine;
    // The server list page's "connect now".
    std::function<bool()> isConnected;
    std::function<void()> connect;
    Registry* registry = nullptr;
    // Where the skin files are listed and opened; empty: the current folder.
    std::string skinFolder;
};

// Runs the dialog modally over owner, first showing the page whose caption number
// is start (0: the first listed page). Returns 1 for OK, 2 for Cancel.
int runSettingsDialog(HWND owner, int start, const SettingsHooks& hooks);

// The hooks of the dialog that runs; the pages find them here.
const SettingsHooks& settingsHooks();

}  // namespace selk
