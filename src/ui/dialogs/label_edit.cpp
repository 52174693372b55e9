#include "ui/dialogs/label_edit.h"

namespace selk {
namespace {

constexpr wchar_t kOldProcedure[] = L"selk.labeledit";

LRESULT CALLBACK labelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(edit, kOldProcedure));
    if (!old) return DefWindowProcW(edit, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(edit, kOldProcedure);
        break;
    }
    return CallWindowProcW(old, edit, message, wParam, lParam);
}

}  // namespace

void installLabelEditKeys(HWND edit) {
    if (!edit || GetPropW(edit, kOldProcedure)) return;
    const LONG_PTR old = SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(labelEditProc));
    SetPropW(edit, kOldProcedure, reinterpret_cast<HANDLE>(old));
}

}  // namespace selk
