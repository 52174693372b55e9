#pragma once
// The line pump: how a server's buffered lines reach the connection. The
// connection handles one line at a time and then asks for the next
// (IrcHost::requestNextLine); the pump answers in turns: the requests of a turn
// are taken one after another with no trip through the queue for each, and then
// waiting input, painting and timers have their turn. The message views put what
// a turn printed into their controls when it ends (their flush requests wait in
// the queue behind it), so a flood is drawn a screenful at a time.
//
// Between turns one request at most waits, in the main window's queue or as its
// line timer, and the socket's read events meanwhile are left to it: otherwise
// every line handled would add a read event and a request, and in a flood the
// queue would grow without end, with a close or a typed line waiting behind it.
#include <windows.h>

namespace selk {

// The connection asks for its next buffered line.
void requestNextLine(HWND mainWindow);

// The program's own loop offers the pump each message first, with its way of
// dispatching. The pump's waiting request is taken here as a turn, and then, at
// most some of each, waiting input, painting and timers; the next turn's request
// is posted at the turn's end, so that a loop of its own that waiting input opens
// (a popup's) finds it. False for every other message, which the loop dispatches.
using LoopDispatch = void (*)(MSG&);
bool takeLineTurn(const MSG& msg, LoopDispatch dispatch);

// The main window's socket message (kSocketEvent). The pump's request comes here
// from another loop (a dialog's, a popup's, a scroll bar's drag) and takes a
// turn whose next one comes by the line timer; a read event while a request
// waits is left to it; every other event goes to the connection.
void onSocketMessage(HWND mainWindow, WPARAM wParam, LPARAM lParam);

// The main window's line timer (kLineTimer) went off: the next turn's request is
// posted.
void onLineTimer(HWND mainWindow);

// A line posted work that must be done before the next line (a window opened,
// closed or made current, a highlighted line whose hook runs): the turn ends after
// that line, and the next one is asked for behind the work.
void notePostedWork();

// The main window closes: the line timer stops.
void stopLinePump(HWND mainWindow);

// A request for the next line waits, in the queue or as the line timer.
bool lineRequestWaiting();

}  // namespace selk
