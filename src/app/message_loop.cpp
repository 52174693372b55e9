#include "app/message_loop.h"

#include <windows.h>

#include "app/line_turn.h"
#include "app/main_window.h"
#include "app/take_message.h"
#include "platform/socket.h"
#include "platform/window_messages.h"

namespace selk {
namespace {

// Typed keys, clicks, painting and timers that wait, each handled at most this
// many at a time before the next buffered line.
constexpr int kWaitingTurn = 32;

// The table holds Alt chords of virtual keys: only key presses can match it.
bool mayBeAccelerator(const MSG& msg) { return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN; }

void dispatch(MSG& msg) {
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

// The connection's request for its next buffered line. Posted messages come
// before input, painting and timers, and while a server floods there is always
// one: without a turn for them the window would take no key, draw nothing and
// send no keepalive until the flood ends.
bool isNextLineRequest(const MSG& msg) {
    return msg.message == kSocketEvent && msg.wParam == 0 && msg.hwnd == mainWindow().window;
}

void giveWaitingMessagesTheirTurn() {
    MSG msg;
    for (UINT filter : {PM_QS_INPUT, PM_QS_PAINT}) {
        for (int i = 0; i < kWaitingTurn && takeMessage(msg, nullptr, 0, 0, filter); ++i) {
            dispatch(msg);
            // A key's characters are posted by its translation: they are taken
            // now, or a key after them (Enter) would be handled before them.
            MSG character;
            while (takeMessage(character, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_QS_POSTMESSAGE)) dispatch(character);
        }
    }
    for (int i = 0; i < kWaitingTurn && takeMessage(msg, nullptr, WM_TIMER, WM_TIMER); ++i) dispatch(msg);
}

}  // namespace

int runMessageLoop() {
    MSG msg{};
    // GetMessage gives -1 only for a bad window handle, which a null filter cannot
    // be; stopping there rather than spinning is the safe reading.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (isNextLineRequest(msg)) {
            // The lines first: the turn's end posts the next request, so that a
            // loop of its own that waiting input opens (a popup's) finds it.
            takeLineTurn(msg.hwnd, NextLineTurn::post);
            giveWaitingMessagesTheirTurn();
            continue;
        }
        dispatch(msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace selk
