#include "ui/dialogs/context_menu_keys.h"

#include <commctrl.h>

namespace selk {
namespace {

constexpr UINT_PTR kSubclassId = 0x534d;   // one per control, whatever else subclasses it

LRESULT CALLBACK contextMenuKeysProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR) {
    switch (message) {
    case WM_SYSKEYDOWN:
        // Taken here and not passed on, so that no default handling asks a second time.
        if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
            SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(-1, -1));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, contextMenuKeysProc, kSubclassId);
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void installContextMenuKeys(HWND control) {
    // Installing twice only replaces the same entry.
    if (control) SetWindowSubclass(control, contextMenuKeysProc, kSubclassId, 0);
}

}  // namespace selk
