#include "app/message_loop.h"

#include <windows.h>

#include "app/line_pump.h"
#include "app/main_window.h"
#include "app/take_message.h"
#include "platform/socket.h"
#include "platform/window_messages.h"

namespace selk {
namespace {

// The table holds Alt chords of virtual keys: only key presses can match it.
bool mayBeAccelerator(const MSG& msg) { return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN; }

// The wheel goes to the window with the focus (the input line would take it for
// itself); with the pointer over the tab bar it is the bar's, which moves its rows.
void wheelToTabBar(MSG& msg) {
    HWND strip = mainWindow().tabStrip;
    const POINT pointer{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
    RECT bar{};
    if (strip && GetWindowRect(strip, &bar) && PtInRect(&bar, pointer) && IsWindowVisible(strip)) msg.hwnd = strip;
}

void dispatch(MSG& msg) {
    if (msg.message == WM_MOUSEWHEEL) wheelToTabBar(msg);
    // The keys of the table act on the main window's menu bar wherever in it the
    // focus is (the input line, a message view, a nick list).
    HACCEL table = mainWindow().accelerators;
    HWND main = mainWindow().window;
    if (table && mayBeAccelerator(msg) && msg.hwnd && (msg.hwnd == main || IsChild(main, msg.hwnd)) &&
        TranslateAcceleratorW(main, table, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

int runMessageLoop() {
    MSG msg{};
    // GetMessage gives -1 only for a bad window handle, which a null filter cannot
    // be; stopping there rather than spinning is the safe reading.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        if (!takeLineTurn(msg, dispatch)) dispatch(msg);
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace selk
