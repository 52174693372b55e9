#pragma once
// A window procedure as a table: one row per message it handles, each with a small
// handler that is given the procedure's state (the window itself, or the object the
// procedure keeps for it). A handler answers with the message's result, or with
// kDefault to hand the message on to the procedure's default processing, where a
// message without a row goes too.
//
//   constexpr MessageRow<HWND> kHandlers[] = {{WM_SIZE, onSize}, {WM_PAINT, onPaint}};
//   return dispatchMessage(kHandlers, window, window, message, wParam, lParam, DefWindowProcW);
#include <windows.h>

#include <optional>

namespace selk {

using Handled = std::optional<LRESULT>;
inline constexpr Handled kDefault = std::nullopt;

// Answer is Handled for a window procedure. A dialog procedure's handlers answer
// every message they have a row for, with INT_PTR (FALSE: not processed).
template <typename State, typename Answer = Handled>
struct MessageRow {
    UINT message;
    Answer (*handle)(State state, WPARAM wParam, LPARAM lParam);
};

// The first row for the message handles it; when there is none, or its handler
// gives kDefault, fallback(window, message, wParam, lParam) does (DefWindowProcW,
// DefDlgProcW, a frame's default procedure) and its result is the answer.
template <typename Rows, typename State, typename Fallback>
LRESULT dispatchMessage(const Rows& rows, State&& state, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam, Fallback&& fallback) {
    for (const auto& row : rows) {
        if (row.message != message) continue;
        if (Handled result = row.handle(state, wParam, lParam)) return *result;
        break;
    }
    return fallback(window, message, wParam, lParam);
}

// WM_PAINT and WM_PRINTCLIENT of a window that draws its whole client area with
// paint(state, dc), state.window being the window:
//   {WM_PAINT, paintMessage<paintContent, State>}, {WM_PRINTCLIENT, printClientMessage<paintContent, State>}
template <auto paint, typename State>
Handled paintMessage(State& state, WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(state.window, &ps);
    paint(state, dc);
    EndPaint(state.window, &ps);
    return 0;
}

template <auto paint, typename State>
Handled printClientMessage(State& state, WPARAM dc, LPARAM) {
    paint(state, reinterpret_cast<HDC>(dc));
    return 0;
}

}  // namespace selk
