#include "app/main_window.h"

#include "app/window_placement.h"
#include "config/config_node.h"
#include "irc/string_table.h"
#include "platform/resources.h"
#include "platform/win32/wide.h"

namespace selk {
namespace {

// The class icons: the program's own icon at that size. A cell of the skin's icon
// strip takes its place here when skin.icons.program.big or .small is above 0, once
// start-up loads the skin's bitmaps.
HICON programIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

bool registerMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = mainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = programIcon(instance, 32);
    wc.hIconSm = programIcon(instance, 16);
    wc.lpszClassName = kMainWindowClass;
    // The class survives a closed window, so creating a second one in the same
    // process (the window tests do) finds it registered.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

MainWindow& mainWindow() {
    static MainWindow state;
    return state;
}

bool createMainWindow(HINSTANCE instance, int showCommand) {
    if (!registerMainWindowClass(instance)) return false;
    std::wstring title = widen(loadString(kMainWindowTitle));

    WindowOption option = parseWindowOption(config().value("options.window"));
    RECT r = initialWindowRect(option, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HWND window = CreateWindowExW(WS_EX_APPWINDOW, kMainWindowClass, title.c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    mainWindow().window = window;

    // The tab strip, the menu bar and the input line are created here as children,
    // and the tab strip made a tab bar, once those controls exist.
    // Timer 1 (tray animation) and timer 2 (caret blink time) start here with the
    // tray icon and the keepalive.
    // The window options (tray icon, always on top, taskbar button), the input-line
    // settings and the hot key are applied here.

    ShowWindow(window, startShowCommand(showCommand, option));
    mainWindow().accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAcceleratorTable));
    return true;
}

}  // namespace selk
