#pragma once
// PeekMessage hands out the quit message whatever window and range it is asked
// for. A loop that takes only some messages must leave the quit to the program's
// own loop, or the program would never end.
#include <windows.h>

namespace selk {

// PeekMessageW with PM_REMOVE (and the given flags); false when no such message
// waits, and for the quit message, which is posted again.
inline bool takeMessage(MSG& msg, HWND window, UINT first, UINT last, UINT flags = 0) {
    if (!PeekMessageW(&msg, window, first, last, PM_REMOVE | flags)) return false;
    if (msg.message != WM_QUIT) return true;
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
}

}  // namespace selk
