/*
 * Shows a popup window of one colour for a set time and keeps it painted by running a message loop
 * in the calling thread. showCover() creates the brush, class and window, pumps briefly so that
 * the window gets drawn, calls shown and then pumps for the requested time. It blocks throughout,
 * and the time that shown itself takes is not counted in ms.
 */
#include "cover_window.h"

#include <algorithm>

namespace probe {
namespace {

constexpr wchar_t kClass[] = L"SelkProbeCover";

bool registerClass(HBRUSH brush) {
    WNDCLASSW wc{};
    // The default procedure is enough: it fills the background with the class brush whenever the
    // window is erased.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = kClass;
    return RegisterClassW(&wc) != 0;
}

constexpr DWORD kRepaintMs = 200;

// Painted again and again: Wine does not always repaint what a shaped window
// above it uncovers once its outline is set.
void pumpFor(HWND window, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps to zero.
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms) return;
        // Without messages, a pump of 500 ms waits 200, 200 and 100, repainting after each wait.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min(ms - spent, kRepaintMs), QS_ALLINPUT) ==
            WAIT_TIMEOUT)
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace

bool showCover(const RECT& rect, COLORREF colour, bool front, DWORD ms, const std::function<void()>& shown) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (!registerClass(brush)) {
        DeleteObject(brush);
        return false;
    }
    // A behind window never takes the activation, so the program keeps its active look.
    const DWORD exStyle = front ? WS_EX_TOPMOST : WS_EX_NOACTIVATE;
    HWND window = CreateWindowExW(exStyle, kClass, L"cover", WS_POPUP, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        DeleteObject(brush);
        return false;
    }
    if (front) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    } else {
        // Places and shows the window in one call, because SW_SHOW would activate it.
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    UpdateWindow(window);
    pumpFor(window, 200);
    shown();
    pumpFor(window, ms);
    DestroyWindow(window);
    DeleteObject(brush);
    return true;
}

}  // namespace probe
