#include "app/message_loop.h"

#include <windows.h>

#include "app/client_session.h"
#include "app/main_window.h"
#include "platform/socket.h"

namespace selk {
namespace {

// Typed keys, clicks, painting and timers that wait, each handled at most this
// many at a time before the next buffered line.
constexpr int kWaitingTurn = 32;

// Buffered lines are taken for this long at a time. The views put what the lines
// printed into their controls when the turn ends (their flush requests wait
// behind it in the queue), so a flood is drawn a screenful at a time, not line by
// line; input, painting and timers get their turn between.
constexpr DWORD kLineTurnMs = 25;
// At most this many lines a turn: the views then take them in some tens of
// milliseconds, so typed keys and painting wait no longer than that.
constexpr int kLinesPerTurn = 600;

void dispatch(MSG& msg) {
    HACCEL table = mainWindow().accelerators;
    if (table && TranslateAcceleratorW(msg.hwnd, table, &msg)) return;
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
        for (int i = 0; i < kWaitingTurn && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | filter); ++i) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            dispatch(msg);
            // A key's characters are posted by its translation: they are taken
            // now, or a key after them (Enter) would be handled before them.
            MSG character;
            while (PeekMessageW(&character, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE | PM_QS_POSTMESSAGE))
                dispatch(character);
        }
    }
    for (int i = 0; i < kWaitingTurn && PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE); ++i) dispatch(msg);
}

// The request, the lines it asks for after it, and the socket events that come
// meanwhile (a read event follows every read of the socket, a buffer of some
// forty lines), for one turn.
void takeBufferedLines(MSG& request) {
    ClientSession& s = session();
    const DWORD start = GetTickCount();
    s.lineTurn = true;
    s.lineWanted = false;
    dispatch(request);
    MSG next;
    int lines = 1;
    while (GetTickCount() - start < kLineTurnMs && lines < kLinesPerTurn) {
        if (s.lineWanted) {
            s.lineWanted = false;
            dispatch(request);
            ++lines;
        } else if (PeekMessageW(&next, mainWindow().window, kSocketEvent, kSocketEvent, PM_REMOVE)) {
            dispatch(next);
        } else {
            break;
        }
    }
    s.lineTurn = false;
    if (s.lineWanted) {
        s.lineWanted = false;
        s.ircHost.post(kSocketEvent, 0, kSocketRead);
    }
}

}  // namespace

int runMessageLoop() {
    MSG msg{};
    // GetMessage gives -1 only for a bad window handle, which a null filter cannot
    // be; stopping there rather than spinning is the safe reading.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (isNextLineRequest(msg)) {
            MSG request = msg;
            giveWaitingMessagesTheirTurn();
            takeBufferedLines(request);
            continue;
        }
        dispatch(msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace selk
