#include "ui/dialogs/label_edit.h"

#include <commctrl.h>

namespace selk {
namespace {

constexpr UINT_PTR kSubclassId = 0x4c45;

LRESULT CALLBACK labelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, labelEditProc, kSubclassId);
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void installLabelEditKeys(HWND edit) {
    if (edit) SetWindowSubclass(edit, labelEditProc, kSubclassId, 0);
}

}  // namespace selk
