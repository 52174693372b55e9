// The main window's procedure: a table of the messages it handles, one small
// function each. A handler that gives no value lets the message go on to default
// processing: the skinned frame, or the system's when the main window keeps the
// system frame.
#include "app/attention.h"
#include "app/client_session.h"
#include "app/hot_key_registration.h"
#include "app/line_pump.h"
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "app/save_configuration.h"
#include "app/tray_icon.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "irc/commands/command_dispatch.h"
#include "irc/commands/command_request.h"
#include "irc/commands/interpreter.h"
#include "irc/connection_messages.h"
#include "irc/server_connection.h"
#include "platform/window_messages.h"
#include "skin/skin_color.h"
#include "ui/chrome/main_frame.h"
#include "ui/metrics.h"
#include "ui/skin/skin_bitmap_win32.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

Handled onCreate(HWND, WPARAM, LPARAM) {
    session().events = std::make_unique<ScheduledEvents>();
    session().commands.events = session().events.get();
    return kDefault;
}

Handled onDestroy(HWND window, WPARAM, LPARAM) {
    session().commands.events = nullptr;
    session().events.reset();
    if (mainWindow().window == window) mainWindow() = MainWindow{};
    forgetWindowDpi(window);
    PostQuitMessage(0);
    return kDefault;
}

Handled onSize(HWND window, WPARAM type, LPARAM lParam) {
    if (type == SIZE_MINIMIZED || type == SIZE_MAXSHOW) {
        if (config().isYes("options.hideonminimize")) ShowWindow(window, SW_HIDE);
        return kDefault;
    }
    // A pane's request to lay out again carries no size (and may have waited
    // behind a resize): the client area says what it is now. The frame did not
    // change, so its shape is not made again.
    const bool request = lParam == 0;
    if (request) mainWindow().layoutWaiting = false;
    RECT client{};
    GetClientRect(window, &client);
    layoutMainWindow(window, client.right, client.bottom);
    return kDefault;
}

Handled onActivate(HWND window, WPARAM, LPARAM) {
    endAttention(window);
    return kDefault;
}

Handled onSetFocus(HWND, WPARAM, LPARAM) {
    if (HWND input = mainWindow().inputLine) SetFocus(input);
    return 0;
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

Handled onActivateApp(HWND window, WPARAM wParam, LPARAM lParam) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_ACTIVATEAPP, wParam, lParam);
    return kDefault;
}

Handled onGetMinMaxInfo(HWND window, WPARAM, LPARAM lParam) {
    if (!mainFrameSkinned() || !lParam) return kDefault;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const ConfigNode* node = config().find("skin.fullscreen");
    // The overhang is in the skin's pixels, made for the skin's DPI like its frame.
    int f = node ? scaleToDpi(node->intValue(), skinDpi()) : 0;
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    LONG width = work.right - work.left, height = work.bottom - work.top;
    info->ptMaxPosition = {work.left - f, work.top - f};
    info->ptMaxSize = {width + 2 * f, height + 2 * f};
    info->ptMinTrackSize = {scale(window, 200), scale(window, 200)};
    info->ptMaxTrackSize = {2 * width, 2 * height};
    return 0;
}

Handled onTimer(HWND window, WPARAM timer, LPARAM) {
    if (timer == kLineTimer) {
        onLineTimer(window);
        return 0;
    }
    if (timer != kTrayTimer && timer != kBlinkTimer) return kDefault;
    if (ServerConnection* connection = session().connection) {
        connection->checkKeepalive();
        connection->checkReconnect();
        checkSaslDeadline(*connection);
        checkCapDeadline(*connection);
    }
    if (timer == kTrayTimer) updateTray(window);
    if (timer == kBlinkTimer) flashTick(window);
    runScheduledEvents(session().commands);
    return kDefault;
}

LRESULT controlColours(WPARAM dc, int group) {
    const SkinColorPair& colours = skinColors()[group];
    SetTextColor(reinterpret_cast<HDC>(dc), colours.text);
    SetBkColor(reinterpret_cast<HDC>(dc), colours.background);
    return reinterpret_cast<LRESULT>(skinBrush(group));
}

Handled onCtlColorEdit(HWND, WPARAM dc, LPARAM) { return controlColours(dc, kColorEdit); }
Handled onCtlColorListBox(HWND, WPARAM dc, LPARAM) { return controlColours(dc, kColorPwnd); }

Handled onPowerBroadcast(HWND, WPARAM event, LPARAM) {
    ServerConnection* connection = session().connection;
    switch (event) {
    case PBT_APMQUERYSUSPEND: return 1;
    case PBT_APMSUSPEND:
        if (connection) connection->fireEvent("onSystemSuspend");
        break;
    case PBT_APMRESUMECRITICAL:
    case PBT_APMRESUMESUSPEND:
        if (connection) connection->fireEvent("onSystemResume");
        break;
    default: break;
    }
    return kDefault;
}

Handled onCommandRequest(HWND, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<CommandRequest*>(lParam);
    if (request) dispatchCommand(session().commands, request);
    return kDefault;
}

Handled onTrayCallback(HWND window, WPARAM, LPARAM lParam) {
    onTrayMessage(window, lParam);
    return kDefault;
}

// 1298: a socket event, which the line pump sees first.
Handled onSocketEvent(HWND window, WPARAM wParam, LPARAM lParam) {
    onSocketMessage(window, wParam, lParam);
    return kDefault;
}

Handled onLookupDone(HWND, WPARAM wParam, LPARAM lParam) {
    if (ServerConnection* connection = session().connection) handleLookupDone(*connection, wParam, lParam);
    return kDefault;
}

// The registered hot key (where the system has no window hot keys) brings the
// window up as the system's window hot key would.
Handled onHotKeyMessage(HWND window, WPARAM wParam, LPARAM) {
    if (static_cast<int>(wParam) == kHotKeyId) onHotKey(window);
    return kDefault;
}

constexpr MessageRow<HWND> kHandlers[] = {
    {WM_CREATE, onCreate},
    {WM_DESTROY, onDestroy},
    {WM_SIZE, onSize},
    {WM_ACTIVATE, onActivate},
    {WM_SETFOCUS, onSetFocus},
    {WM_CLOSE, onClose},
    {WM_QUERYENDSESSION, onQueryEndSession},
    {WM_ENDSESSION, onEndSession},
    {WM_ACTIVATEAPP, onActivateApp},
    {WM_GETMINMAXINFO, onGetMinMaxInfo},
    {kDpiChanged, onDpiChanged},
    {WM_NOTIFY, onNotify},
    {WM_COMMAND, onCommand},
    {WM_TIMER, onTimer},
    {WM_CTLCOLOREDIT, onCtlColorEdit},
    {WM_CTLCOLORLISTBOX, onCtlColorListBox},
    {WM_ENTERSIZEMOVE, onEnterSizeMove},
    {WM_MOVING, onMoving},
    {WM_SIZING, onSizing},
    {WM_EXITSIZEMOVE, onExitSizeMove},
    {WM_POWERBROADCAST, onPowerBroadcast},
    {WM_HOTKEY, onHotKeyMessage},
    {kMenuFillMessage, onMenuFill},
    {kCommandMessage, onCommandRequest},
    {kTrayMessage, onTrayCallback},
    {kSocketEvent, onSocketEvent},
    {kLookupDone, onLookupDone},
    {kWindowOpened, onWindowOpened},
    {kWindowPrinted, onWindowPrinted},
    {kWindowDestroyed, onWindowDestroyed},
    {kSwitchMessage, onSwitchWindow},
};

}  // namespace

void closeMainWindow(HWND window) {
    saveConfiguration(window);
    // Off the screen at once, its place saved: the disconnect's line in every chat
    // window and the destruction of hundreds of panes then draw nothing.
    ShowWindow(window, SW_HIDE);
    if (ServerConnection* connection = session().connection) connection->disconnectByUser();
    releaseWindows();
    KillTimer(window, kTrayTimer);
    KillTimer(window, kBlinkTimer);
    stopLinePump(window);
    MainWindow& state = mainWindow();
    if (state.accelerators) DestroyAcceleratorTable(state.accelerators);
    state.accelerators = nullptr;
    removeTray(window);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchMessage(kHandlers, window, window, message, wParam, lParam, mainWindowDefault);
}

}  // namespace selk
