// The tab bar paints through a bitmap that keeps the whole bar as last drawn: a bar
// with hundreds of tabs is drawn from thousands of small pieces of the skin, which
// cost little in memory and much one by one on the screen. Where the skin's pixels
// are transparent the bitmap keeps what was drawn there before, as the screen
// would. The bar's background and its tabs are the menu window's own drawing (its
// erase and print-client answers), limited to the part to paint.
#include "ui/chrome/tab_bar.h"

#include <algorithm>

#include "ui/chrome/tab_cache.h"
#include "ui/skin/skin_bitmap_win32.h"

namespace selk {
namespace {

constexpr wchar_t kBaseProcedure[] = L"selk.tabs.base";
// After each layout, while nothing else waits: the tabs of the rows not shown are
// drawn into the tab cache a few at a time, so that showing their row copies them.
constexpr UINT_PTR kFillTimer = 1;
constexpr int kTabsPerFill = 4;

WNDPROC baseOf(HWND window) { return reinterpret_cast<WNDPROC>(GetPropW(window, kBaseProcedure)); }

// The bar as last drawn (one tab bar in the program).
struct BackBuffer {
    HWND window = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;
};

BackBuffer& backBuffer() {
    static BackBuffer buffer;
    return buffer;
}

void freeBackBuffer(BackBuffer& b) {
    if (b.dc) {
        SelectObject(b.dc, b.old);
        DeleteDC(b.dc);
    }
    if (b.bitmap) DeleteObject(b.bitmap);
    b = BackBuffer{};
}

// At least the client's size, what was drawn kept; false without memory for it.
bool fitBackBuffer(HWND window, HDC screen, int width, int height) {
    BackBuffer& b = backBuffer();
    if (b.window == window && b.dc && width <= b.width && height <= b.height) return true;
    BackBuffer grown;
    grown.window = window;
    grown.width = std::max(width, b.window == window ? b.width : 0);
    grown.height = std::max(height, b.window == window ? b.height : 0);
    grown.dc = CreateCompatibleDC(screen);
    grown.bitmap = grown.dc ? CreateCompatibleBitmap(screen, grown.width, grown.height) : nullptr;
    if (!grown.bitmap) {
        if (grown.dc) DeleteDC(grown.dc);
        return false;
    }
    grown.old = SelectObject(grown.dc, grown.bitmap);
    if (b.window == window && b.dc) BitBlt(grown.dc, 0, 0, b.width, b.height, b.dc, 0, 0, SRCCOPY);
    freeBackBuffer(b);
    b = grown;
    return true;
}

// The bar's background as its erase draws it over the whole client, for a bar
// whose skin covers it opaque: thousands of small tiles across a wide bar of many
// rows, drawn once per size and skin and then copied, the part being painted only.
struct Background {
    HWND window = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;
    unsigned fonts = 0;
    HBITMAP image = nullptr;
};

Background& background() {
    static Background b;
    return b;
}

void freeBackground(Background& b) {
    if (b.dc) {
        SelectObject(b.dc, b.old);
        DeleteDC(b.dc);
    }
    if (b.bitmap) DeleteObject(b.bitmap);
    b = Background{};
}

bool opaqueBar(const SkinBitmap* bar) {
    return bar && bar->loaded && bar->image && !bar->transparent && bar->center > 0 && bar->middle > 0;
}

void erase(HWND window, WNDPROC base, HDC target, HDC screen, const RECT& client, const RECT& part) {
    const MenuWindow* menu = menuWindowOf(window);
    const SkinBitmap* bar = menu ? menu->barElement : nullptr;
    Background& b = background();
    if (!opaqueBar(bar)) {
        CallWindowProcW(base, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
        return;
    }
    if (b.window != window || b.width != client.right || b.height != client.bottom || b.image != bar->image ||
        b.fonts != menuFontGeneration()) {
        freeBackground(b);
        b.dc = CreateCompatibleDC(screen);
        b.bitmap = b.dc ? CreateCompatibleBitmap(screen, client.right, client.bottom) : nullptr;
        if (!b.bitmap) {
            freeBackground(b);
            CallWindowProcW(base, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
            return;
        }
        b.old = SelectObject(b.dc, b.bitmap);
        b.window = window;
        b.width = client.right;
        b.height = client.bottom;
        b.image = bar->image;
        b.fonts = menuFontGeneration();
        CallWindowProcW(base, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(b.dc), 0);
    }
    BitBlt(target, part.left, part.top, part.right - part.left, part.bottom - part.top, b.dc, part.left, part.top,
           SRCCOPY);
}

void paintBuffered(HWND window, WNDPROC base) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window, &ps);
    const RECT& r = ps.rcPaint;
    RECT client{};
    GetClientRect(window, &client);
    if (r.right > r.left && r.bottom > r.top) {
        HDC target = screen;
        const bool buffered = fitBackBuffer(window, screen, client.right, client.bottom);
        if (buffered) {
            target = backBuffer().dc;
            SaveDC(target);
            IntersectClipRect(target, r.left, r.top, r.right, r.bottom);
        }
        // Without memory for the bitmap: straight onto the screen, slower but drawn.
        erase(window, base, target, screen, client, r);
        CallWindowProcW(base, window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
        if (buffered) {
            RestoreDC(target, -1);
            BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, target, r.left, r.top, SRCCOPY);
        }
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK tabBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC base = baseOf(window);
    if (!base) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return 1;   // drawn with the tabs, in the same bitmap
    case WM_PAINT: paintBuffered(window, base); return 0;
    case WM_SIZE: {
        const LRESULT result = CallWindowProcW(base, window, message, wParam, lParam);
        SetTimer(window, kFillTimer, USER_TIMER_MINIMUM, nullptr);
        return result;
    }
    case WM_TIMER: {
        if (wParam != kFillTimer) break;
        const MenuWindow* menu = menuWindowOf(window);
        if (!menu || !fillTabCache(*menu, kTabsPerFill)) KillTimer(window, kFillTimer);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(window, kFillTimer);
        if (const MenuWindow* menu = menuWindowOf(window)) freeTabCache(*menu);
        break;
    case WM_NCDESTROY: {
        if (backBuffer().window == window) freeBackBuffer(backBuffer());
        if (background().window == window) freeBackground(background());
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        RemovePropW(window, kBaseProcedure);
        return CallWindowProcW(base, window, message, wParam, lParam);
    }
    default: break;
    }
    return CallWindowProcW(base, window, message, wParam, lParam);
}

}  // namespace

void paintTabBarBuffered(HWND tabBar) {
    if (!tabBar || baseOf(tabBar)) return;
    auto base = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tabBar, GWLP_WNDPROC));
    SetPropW(tabBar, kBaseProcedure, reinterpret_cast<HANDLE>(base));
    SetWindowLongPtrW(tabBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&tabBarProc));
}

}  // namespace selk
