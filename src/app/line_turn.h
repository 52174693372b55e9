#pragma once
// A server's lines are taken in turns: the connection's request for its next
// buffered line (1298 with wParam 0 and a read) is handled together with the lines
// the connection asks for after it, with no trip through the queue for each, and
// then waiting input, painting and timers have their turn. The message views put
// what a turn printed into their controls when it ends (their flush requests wait
// in the queue behind it), so a flood is drawn a screenful at a time.
#include <windows.h>

namespace selk {

// How the next turn is asked for when the connection still wants lines at the end
// of one.
enum class NextLineTurn {
    // The request is posted: the program's own loop gives waiting input, painting
    // and timers their turn before it takes it.
    post,
    // The line timer: any other loop (a dialog's, a popup's, a scroll bar's drag)
    // takes posted messages before input and painting, so a posted request would
    // starve them; a timer comes after both.
    timer,
};

// The turn for the request that is being handled.
void takeLineTurn(HWND mainWindow, NextLineTurn next);

// The line timer went off: the next turn's request is posted.
void onLineTimer(HWND mainWindow);

}  // namespace selk
