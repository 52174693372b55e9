// The main window's layout: the bars and the input line stacked by the skin's
// layout string, the chat panes in the rest.
#include "app/client_session.h"
#include "app/main_window.h"
#include "chat/chat_window.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "ui/metrics.h"

namespace selk {
namespace {

HWND elementWindow(LayoutElement element) {
    MainWindow& state = mainWindow();
    switch (element) {
    case LayoutElement::menuBar: return state.menuBar;
    case LayoutElement::inputLine: return state.inputLine;
    case LayoutElement::tabStrip: return state.tabStrip;
    }
    return nullptr;
}

int windowHeight(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

}  // namespace

void layoutMainWindow(HWND, int width, int height) {
    PaneArea area = stackLayout(
        mainWindow().layout, height,
        [](LayoutElement element) {
            HWND child = elementWindow(element);
            return child ? windowHeight(child) : -1;
        },
        [width](LayoutElement element, int top, int elementHeight) {
            HWND child = elementWindow(element);
            MoveWindow(child, 0, top, width, elementHeight, FALSE);
            // Sent even when the size stayed, so that a tab bar lays out its new
            // tabs; it may then take more or fewer rows, which is read back.
            SendMessageW(child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, elementHeight));
            return windowHeight(child);
        });
    MainWindow& state = mainWindow();
    state.panes = PaneRect{0, area.top, width, area.top + area.height};
    WindowList* windows = session().windows;
    if (!windows) return;
    if (ChatWindow* shown = windows->findById(state.shownId)) shown->layout(state.panes, windowDpi(state.window));
}

void requestMainLayout() {
    MainWindow& state = mainWindow();
    if (state.layoutWaiting || !state.window) return;
    // A WM_SIZE without a size: the handler takes the client area's.
    if (PostMessageW(state.window, WM_SIZE, SIZE_RESTORED, 0)) state.layoutWaiting = true;
}

}  // namespace selk
