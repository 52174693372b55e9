// The main window moved to a monitor of another DPI (or the user changed the
// scale): it takes the size the system suggests, every font, size and skin
// element is made again at the new DPI, and the window is laid out anew.
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "ui/chrome/menu_window.h"
#include "ui/metrics.h"
#include "ui/skin/skin_bitmap_win32.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

// The system sends this to a per-monitor window's children itself from Windows
// 10 on; before that, and under other hosts, the main window does. A view that
// hears it twice finds its font already made.
BOOL CALLBACK tellChild(HWND child, LPARAM) {
    SendMessageW(child, kDpiChangedAfterParent, 0, 0);
    return TRUE;
}

// A skinned window's frame and shape come from its element at WM_NCCALCSIZE and
// WM_SIZE: both are asked again with the elements made for the new DPI.
constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

BOOL CALLBACK reframeChild(HWND child, LPARAM) {
    SetWindowRgn(child, nullptr, FALSE);
    SetWindowPos(child, nullptr, 0, 0, 0, 0, kFrameChanged);
    RECT client{};
    GetClientRect(child, &client);
    SendMessageW(child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return TRUE;
}

}  // namespace

Handled onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    const unsigned from = windowDpi(window);
    const unsigned to = HIWORD(wParam);
    rememberWindowDpi(window, to);
    setMenuDpi(windowDpi(window));
    refreshDialogFonts(window, from, windowDpi(window));
    if (skinDpi() != windowDpi(window)) {
        setSkinDpi(windowDpi(window));
        loadSkinResources();
        // The entries' icons are cut again from the icons made for the new DPI.
        for (HWND bar : {mainWindow().menuBar, mainWindow().tabStrip})
            if (MenuWindow* menu = menuWindowOf(bar)) refreshEntryIcons(menu);
        EnumChildWindows(window, reframeChild, 0);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    }
    EnumChildWindows(window, tellChild, 0);
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The size may be the same while every bar's height changed.
    RECT client{};
    GetClientRect(window, &client);
    layoutMainWindow(window, client.right, client.bottom);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return 0;
}

}  // namespace selk
