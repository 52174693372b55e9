#include "app/line_turn.h"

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

}  // namespace

void takeLineTurn(HWND mainWindow, NextLineTurn next) {
    ClientSession& s = session();
    s.nextLinePending = false;
    s.lineTurn = true;
    s.lineWanted = true;
    const DWORD start = GetTickCount();
    int lines = 0;
    MSG event;
    while (GetTickCount() - start < kLineTurnMs && lines < kLinesPerTurn) {
        if (s.lineWanted) {
            s.lineWanted = false;
            if (s.connection) handleSocketEvent(*s.connection, 0, kSocketRead);
            ++lines;
        } else if (takeMessage(event, mainWindow, kSocketEvent, kSocketEvent)) {
            // The socket's own events in their order: a read event follows every
            // read of the socket (a buffer of some forty lines), a close ends it.
            DispatchMessageW(&event);
        } else {
            break;
        }
    }
    s.lineTurn = false;
    if (!s.lineWanted) return;
    s.lineWanted = false;
    if (next == NextLineTurn::post) {
        s.ircHost.post(kSocketEvent, 0, kSocketRead);
        return;
    }
    // The timer stands for the request: the socket's read events meanwhile are
    // left to it, or they would take lines and post requests again.
    SetTimer(mainWindow, kLineTimer, USER_TIMER_MINIMUM, nullptr);
    s.nextLinePending = true;
}

void onLineTimer(HWND mainWindow) {
    KillTimer(mainWindow, kLineTimer);
    session().nextLinePending = false;
    session().ircHost.post(kSocketEvent, 0, kSocketRead);
}

}  // namespace selk
