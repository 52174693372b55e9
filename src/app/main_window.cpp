#include "app/main_window.h"

#include "app/client_session.h"
#include "app/hot_key_registration.h"
#include "app/program_icons.h"
#include "app/tray_icon.h"
#include "app/window_placement.h"
#include "chat/chat_window.h"
#include "config/config_node.h"
#include "irc/commands/interpreter.h"
#include "irc/server_connection.h"
#include "platform/resources.h"
#include "platform/win32/wide.h"
#include "portable_ui/input/completion_names.h"
#include "text/string_table.h"
#include "ui/chrome/tab_bar.h"
#include "ui/controls/input_line.h"
#include "ui/controls/message_view/chat_view.h"
#include "ui/metrics.h"
#include "ui/skin/skin_bitmap_win32.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

// The class icons: the skin's icon-strip cell named by skin.icons.program.big and
// .small, or the program's own icon at that size when the value is not above 0.
bool registerMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = mainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = programIcon("skin.icons.program.big", 32);
    wc.hIconSm = programIcon("skin.icons.program.small", 16);
    wc.lpszClassName = kMainWindowClass;
    // The class survives a closed window, so creating a second one in the same
    // process (the window tests do) finds it registered.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A line entered while no chat window is current is dropped.
void runInCurrentWindow(std::string_view line) {
    if (ChatWindow* window = currentChatWindow()) executeInput(session().commands, *window, line);
}

// Without a connection the own nick is passed as an empty view, so completion still works offline.
std::vector<std::string> completionsInCurrentWindow(CompletionKind kind) {
    ChatWindow* window = currentChatWindow();
    if (!window) return {};
    ServerConnection* connection = session().connection;
    return completionNames(*window, kind, connection ? std::string_view(connection->ownNick()) : std::string_view(),
                           config());
}

int currentWindowId() {
    ChatWindow* window = currentChatWindow();
    return window ? window->id() : 0;
}

// The cast relies on the view being a ChatViewWin32; a window without a message view gives null.
HWND currentMessageView() {
    ChatWindow* window = currentChatWindow();
    MessageView* view = window ? window->messageView() : nullptr;
    return view ? static_cast<ChatViewWin32*>(view)->window() : nullptr;
}

bool connectionOpen() {
    ServerConnection* connection = session().connection;
    return connection && connection->connected();
}

// A new skin's tray frames: timer 1 takes their period and the tray starts over.
void trayFramesRebuilt(int periodMs) {
    HWND window = mainWindow().window;
    // Before the window exists there is no timer to change; createMainWindow reads the period
    // itself when it starts one.
    if (!window) return;
    // Setting the same window and id again replaces the running timer. A period of 100 stays 100
    // ms; 0 or less becomes 250.
    SetTimer(window, kTrayTimer, static_cast<UINT>(periodMs > 0 ? periodMs : 250), nullptr);
    resetTray(window);
}

void createChildren(HWND window, HINSTANCE instance) {
    MainWindow& state = mainWindow();
    state.tabStrip = createTabBar(window, instance);
    // A zero creation parameter makes a bar, not a popup.
    static const uint16_t barCell = 0;
    state.menuBar = CreateWindowExW(0, L"WCMENU", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                    scale(window, 64), scale(window, 64), scale(window, 128), scale(window, 128),
                                    window, nullptr, instance, const_cast<uint16_t*>(&barCell));
    setInputLineHost({runInCurrentWindow, currentWindowId, completionsInCurrentWindow, currentMessageView});
    state.inputLine = createInputLine(window, instance);
}

}  // namespace

// The state is built on the first call, so it does not depend on the order in which statics are
// initialised.
MainWindow& mainWindow() {
    static MainWindow state;
    return state;
}

void applyLayout() { mainWindow().layout = parseLayout(config().value("skin.main.layout")); }

bool createMainWindow(HINSTANCE instance, int showCommand) {
    if (!registerMainWindowClass(instance)) return false;
    std::wstring title = widen(loadString(kProgramAndVersion));

    WindowOption option = parseWindowOption(config().value("options.window"));
    RECT r = initialWindowRect(option, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), systemDpi());
    HWND window = CreateWindowExW(WS_EX_APPWINDOW, kMainWindowClass, title.c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    mainWindow().window = window;
    createChildren(window, instance);
    // A window opened on a monitor of another scale than the system's: the fonts
    // and the skin were made for the system's.
    const unsigned dpi = windowDpi(window);
    if (dpi != skinDpi()) SendMessageW(window, kDpiChanged, MAKEWPARAM(dpi, dpi), 0);

    trayState().connectionOpen = connectionOpen;
    trayState().popup = showTrayPopup;
    setTrayFramesRebuilt(trayFramesRebuilt);
    int period = trayFramePeriod();
    SetTimer(window, kTrayTimer, static_cast<UINT>(period > 0 ? period : 250), nullptr);
    SetTimer(window, kBlinkTimer, GetCaretBlinkTime(), nullptr);

    applyTrayOption(window);
    applyAlwaysOnTop(window);
    applyHideTask(window);
    registerHotKey(window);

    ShowWindow(window, startShowCommand(showCommand, option));
    mainWindow().accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAcceleratorTable));
    return true;
}

}  // namespace selk
