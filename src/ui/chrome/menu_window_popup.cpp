#include "ui/chrome/menu_window_popup.h"

#include "portable_ui/frame/popup_placement.h"
#include "ui/chrome/menu_window.h"

namespace selk {

void showPopupMenu(HWND owner, HINSTANCE instance, uint16_t menuId, POINT screen) {
    uint16_t cell = menuId;
    // Made small off the point: it lays itself out on its first size message.
    HWND popup = CreateWindowExW(WS_EX_TOPMOST, L"WCMENU", L"", WS_POPUP, 400, 200, 6, 6, owner, nullptr, instance,
                                 &cell);
    MenuWindow* menu = menuWindowOf(popup);
    if (!menu) {
        if (popup) DestroyWindow(popup);
        return;
    }
    SendMessageW(popup, WM_SIZE, SIZE_RESTORED, MAKELPARAM(6, 6));
    RECT r{};
    GetWindowRect(popup, &r);
    ScreenPoint at = popupPosition({screen.x, screen.y}, r.right - r.left, r.bottom - r.top,
                                   GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(popup, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    runMenuLoop(menu);
    if (IsWindow(popup)) DestroyWindow(popup);
}

}  // namespace selk
