#include "app/line_pump.h"

#include "app/client_session.h"
#include "app/main_window.h"
#include "app/take_message.h"
#include "irc/connection_messages.h"
#include "platform/socket.h"
#include "platform/window_messages.h"

namespace selk {
namespace {

// A turn lasts at most this long and takes at most this many lines: the views
// then take them in some tens of milliseconds, so keys and painting wait no
// longer than that.
constexpr DWORD kLineTurnMs = 25;
constexpr int kLinesPerTurn = 600;
// Typed keys, clicks, painting and timers that wait, each handled at most this
// many at a time before the next turn.
constexpr int kWaitingTurn = 32;

// The request that waits in the queue is the socket message with no socket, for
// a read: wherever a loop dispatches it, it reaches the main window's socket
// handler, which hands it back here.
constexpr WPARAM kRequestSocket = 0;
constexpr LPARAM kRequestEvent = kSocketRead;

bool isRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    return message == kSocketEvent && wParam == kRequestSocket && lParam == kRequestEvent;
}

struct LinePump {
    // A request waits, in the queue or as the line timer.
    bool requestWaiting = false;
    // A turn is being taken: the connection's requests are only noted, and taken
    // within the turn.
    bool inTurn = false;
    bool lineWanted = false;
    // The last line posted work to be done before the next one.
    bool workPosted = false;
};

LinePump& pump() {
    static LinePump state;
    return state;
}

void takeLine() {
    if (ServerConnection* connection = session().connection) handleNextLine(*connection);
}

void postRequest(HWND mainWindow) {
    if (mainWindow) PostMessageW(mainWindow, kSocketEvent, kRequestSocket, kRequestEvent);
}

// How the next turn is asked for when the connection still wants lines at the end
// of one.
enum class NextTurn {
    // The request is posted: the program's own loop gives waiting input, painting
    // and timers their turn before it takes it.
    post,
    // The line timer: any other loop takes posted messages before input and
    // painting, so a posted request would starve them; a timer comes after both.
    timer,
};

void takeTurn(HWND mainWindow, NextTurn next) {
    LinePump& p = pump();
    p.requestWaiting = false;
    p.inTurn = true;
    p.lineWanted = true;
    const DWORD start = GetTickCount();
    int lines = 0;
    MSG event;
    p.workPosted = false;
    while (GetTickCount() - start < kLineTurnMs && lines < kLinesPerTurn && !p.workPosted) {
        if (p.lineWanted) {
            p.lineWanted = false;
            takeLine();
            ++lines;
        } else if (takeMessage(event, mainWindow, kSocketEvent, kSocketEvent)) {
            // The socket's own events in their order: a read event follows every
            // read of the socket (a buffer of some forty lines), a close ends it.
            DispatchMessageW(&event);
        } else {
            break;
        }
    }
    p.inTurn = false;
    p.workPosted = false;
    if (!p.lineWanted) return;
    p.lineWanted = false;
    if (next == NextTurn::post) {
        requestNextLine(mainWindow);
        return;
    }
    // The timer stands for the request: the socket's read events meanwhile are
    // left to it, or they would take lines and post requests again.
    SetTimer(mainWindow, kLineTimer, USER_TIMER_MINIMUM, nullptr);
    p.requestWaiting = true;
}

// Posted messages come before input, painting and timers, and while a server
// floods there is always one: without a turn for them the window would take no
// key, draw nothing and send no keepalive until the flood ends.
void giveWaitingMessagesTheirTurn(LoopDispatch dispatch) {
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

void requestNextLine(HWND mainWindow) {
    LinePump& p = pump();
    if (p.inTurn) {
        p.lineWanted = true;
        return;
    }
    if (p.requestWaiting) return;
    p.requestWaiting = true;
    postRequest(mainWindow);
}

bool takeLineTurn(const MSG& msg, LoopDispatch dispatch) {
    if (!msg.hwnd || msg.hwnd != mainWindow().window || !isRequest(msg.message, msg.wParam, msg.lParam)) return false;
    // The lines first, then what waits.
    takeTurn(msg.hwnd, NextTurn::post);
    giveWaitingMessagesTheirTurn(dispatch);
    return true;
}

void onSocketMessage(HWND mainWindow, WPARAM wParam, LPARAM lParam) {
    LinePump& p = pump();
    if (isRequest(kSocketEvent, wParam, lParam)) {
        if (!p.inTurn) {
            takeTurn(mainWindow, NextTurn::timer);
            return;
        }
        // Within a turn (from a loop that one of its lines opened) it is one more
        // line of that turn.
        p.requestWaiting = false;
        takeLine();
        return;
    }
    if (LOWORD(lParam) == kSocketRead && p.requestWaiting) return;
    if (ServerConnection* connection = session().connection) handleSocketEvent(*connection, wParam, lParam);
}

void onLineTimer(HWND mainWindow) {
    KillTimer(mainWindow, kLineTimer);
    pump().requestWaiting = false;
    requestNextLine(mainWindow);
}

void notePostedWork() {
    if (pump().inTurn) pump().workPosted = true;
}

void stopLinePump(HWND mainWindow) { KillTimer(mainWindow, kLineTimer); }

bool lineRequestWaiting() { return pump().requestWaiting; }

}  // namespace selk
