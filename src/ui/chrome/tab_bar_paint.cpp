// The tab bar paints through a bitmap of the part to paint: a bar with hundreds of
// tabs is drawn from thousands of small pieces of the skin, which cost little in
// memory and much one by one on the screen. The bar's background and its tabs are
// the menu window's own drawing (its erase and print-client answers).
#include "ui/chrome/tab_bar.h"

#include "ui/skin/skin_bitmap_win32.h"

namespace selk {
namespace {

constexpr wchar_t kBaseProcedure[] = L"selk.tabs.base";

WNDPROC baseOf(HWND window) { return reinterpret_cast<WNDPROC>(GetPropW(window, kBaseProcedure)); }

void paintBuffered(HWND window, WNDPROC base) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window, &ps);
    const RECT& r = ps.rcPaint;
    const int width = r.right - r.left, height = r.bottom - r.top;
    // A bar whose own skin element has transparent pixels leaves there what the
    // screen showed: it is drawn straight onto the screen, as the menu bar is.
    const MenuWindow* menu = menuWindowOf(window);
    const bool seeThrough = menu && menu->barElement && menu->barElement->transparent;
    if (seeThrough) {
        CallWindowProcW(base, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen), 0);
        CallWindowProcW(base, window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
    } else if (width > 0 && height > 0) {
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        if (memory && bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            SetViewportOrgEx(memory, -r.left, -r.top, nullptr);
            CallWindowProcW(base, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
            CallWindowProcW(base, window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
            SetViewportOrgEx(memory, 0, 0, nullptr);
            BitBlt(screen, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
        } else {
            // No memory for the bitmap: straight onto the screen, slower but drawn.
            CallWindowProcW(base, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen), 0);
            CallWindowProcW(base, window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
        }
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK tabBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC base = baseOf(window);
    if (!base) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return 1;   // drawn with the tabs, in the same bitmap
    case WM_PAINT: paintBuffered(window, base); return 0;
    case WM_NCDESTROY: {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        RemovePropW(window, kBaseProcedure);
        return CallWindowProcW(base, window, message, wParam, lParam);
    }
    default: return CallWindowProcW(base, window, message, wParam, lParam);
    }
}

}  // namespace

void paintTabBarBuffered(HWND tabBar) {
    if (!tabBar || baseOf(tabBar)) return;
    auto base = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tabBar, GWLP_WNDPROC));
    SetPropW(tabBar, kBaseProcedure, reinterpret_cast<HANDLE>(base));
    SetWindowLongPtrW(tabBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&tabBarProc));
}

}  // namespace selk
