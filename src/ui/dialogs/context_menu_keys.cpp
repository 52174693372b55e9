#include "ui/dialogs/context_menu_keys.h"

namespace selk {
namespace {

constexpr wchar_t kOldProcedure[] = L"selk.contextmenukeys";

LRESULT CALLBACK contextMenuKeysProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(control, kOldProcedure));
    if (!old) return DefWindowProcW(control, message, wParam, lParam);
    switch (message) {
    case WM_SYSKEYDOWN:
        // Taken here and not passed on, so that no default handling asks a second time.
        if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
            SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(-1, -1));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(control, kOldProcedure);
        break;
    }
    return CallWindowProcW(old, control, message, wParam, lParam);
}

}  // namespace

void installContextMenuKeys(HWND control) {
    if (!control || GetPropW(control, kOldProcedure)) return;
    const LONG_PTR old = SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(contextMenuKeysProc));
    SetPropW(control, kOldProcedure, reinterpret_cast<HANDLE>(old));
}

}  // namespace selk
