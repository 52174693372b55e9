// The main window's procedure: a table of the messages it handles, one small
// function each. A handler that gives no value lets the message go on to default
// processing.
#include <optional>

#include "app/main_window.h"
#include "app/save_configuration.h"

namespace selk {
namespace {

using Handled = std::optional<LRESULT>;
constexpr Handled kDefault = std::nullopt;

Handled onDestroy(HWND window, WPARAM, LPARAM) {
    // The scheduled-event table of the interpreter is freed here.
    if (mainWindow().window == window) mainWindow().window = nullptr;
    PostQuitMessage(0);
    return kDefault;
}

Handled onClose(HWND window, WPARAM, LPARAM) {
    closeMainWindow(window);
    return kDefault;   // default processing destroys the window
}

Handled onQueryEndSession(HWND, WPARAM, LPARAM) { return 1; }

Handled onEndSession(HWND window, WPARAM ending, LPARAM) {
    // wParam FALSE: another program refused and the session goes on, so this one
    // must not close.
    if (ending) {
        saveConfiguration(window);
        SendMessageW(window, WM_CLOSE, 0, 0);
    }
    return 0;
}

struct MessageHandler {
    UINT message;
    Handled (*handle)(HWND, WPARAM, LPARAM);
};

// WM_CREATE allocates the interpreter's scheduled-event table; WM_SIZE lays out the
// bars, the input line and the chat panes; WM_TIMER, WM_SETFOCUS, WM_ACTIVATE,
// WM_ACTIVATEAPP, WM_NOTIFY, WM_COMMAND, the WM_CTLCOLOR messages, docking,
// WM_GETMINMAXINFO, WM_POWERBROADCAST and the program's messages 1281 to 1304 join
// this table with the parts they drive.
constexpr MessageHandler kHandlers[] = {
    {WM_DESTROY, onDestroy},
    {WM_CLOSE, onClose},
    {WM_QUERYENDSESSION, onQueryEndSession},
    {WM_ENDSESSION, onEndSession},
};

// The skinned frame procedure takes this over when the main window is skinned.
LRESULT defaultProcessing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void closeMainWindow(HWND window) {
    saveConfiguration(window);
    // Here the connection disconnects, the window list releases every chat window,
    // the timers stop and the tray icon is removed, as those parts arrive.
    MainWindow& state = mainWindow();
    if (state.accelerators) DestroyAcceleratorTable(state.accelerators);
    state.accelerators = nullptr;
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const MessageHandler& handler : kHandlers) {
        if (handler.message != message) continue;
        if (Handled result = handler.handle(window, wParam, lParam)) return *result;
        break;
    }
    return defaultProcessing(window, message, wParam, lParam);
}

}  // namespace selk
