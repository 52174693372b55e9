#include "app/settings_applied.h"

#include "app/client_session.h"
#include "app/hot_key_registration.h"
#include "app/main_window.h"
#include "app/switch_theme.h"
#include "app/tray_icon.h"
#include "chat/window_list.h"
#include "irc/server_connection.h"
#include "platform/win32/win32_registry.h"
#include "ui/controls/input_line.h"

namespace selk {
namespace {

// In this order: the skin (with the dialog and the main window hidden and shown
// around it), the layout, the tray, the task bar, topmost, the lines shown again
// and the hot key.
void bringInLine(HWND dialog) {
    MainWindow& main = mainWindow();
    if (!main.window) return;
    ThemeSwitchWindows windows;
    windows.topLevel = {dialog, main.window};
    windows.menuBar = main.menuBar;
    windows.tabStrip = main.tabStrip;
    windows.inputLine = main.inputLine;
    windows.chatWindows = session().windows;
    windows.readSkinSettings = applyLayout;
    switchTheme(windows);
    if (windows.inputLine) main.inputLine = windows.inputLine;
    // A new skin came with the layout, the input line and the lines shown again,
    // all after the pages had applied their settings: each is done once.
    if (!windows.switched) {
        applyLayout();
        // The number of input lines may have changed without a skin change.
        if (main.inputLine) main.inputLine = applyInputLineSettings(main.inputLine);
        RECT client{};
        GetClientRect(main.window, &client);
        layoutMainWindow(main.window, client.right, client.bottom);
    }
    applyTrayOption(main.window);
    applyHideTask(main.window);
    applyAlwaysOnTop(main.window);
    if (!windows.switched && session().windows) session().windows->redrawAll();
    registerHotKey(main.window);
}

}  // namespace

SettingsHooks mainSettingsHooks(HWND) {
    static Win32Registry registry;
    SettingsHooks hooks;
    hooks.bringInLine = bringInLine;
    hooks.isConnected = [] { return session().connection && session().connection->connected(); };
    hooks.connect = [] {
        if (session().connection) session().connection->connect();
    };
    hooks.registry = &registry;
    return hooks;
}

}  // namespace selk
