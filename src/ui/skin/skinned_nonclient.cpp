#include "ui/skin/skinned_nonclient.h"

#include <windowsx.h>


#include "skin/region_pieces.h"
#include "skin/skin_nonclient_geometry.h"
#include "ui/skin/skin_region.h"

namespace selk {
namespace {

bool visible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The union of the visible children, each by its own region or its rectangle,
// in the parent's client coordinates. Empty when there is no visible child.
HRGN childrenRegion(HWND parent) {
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!visible(child)) continue;
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        Region piece(CreateRectRgn(0, 0, 0, 0));
        if (GetWindowRgn(child, piece) != ERROR) {
            OffsetRgn(piece, rect.left, rect.top);
        } else {
            SetRectRgn(piece, rect.left, rect.top, rect.right, rect.bottom);
        }
        CombineRgn(result, result, piece, RGN_OR);
    }
    return result;
}

bool hasVisibleChild(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (visible(child)) return true;
    return false;
}

SkinRect windowRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void shrink(RECT& rect, const SkinElement& element) {
    const SkinRect inside = clientInside({rect.left, rect.top, rect.right, rect.bottom}, element);
    rect = {inside.left, inside.top, inside.right, inside.bottom};
}

}  // namespace

HRGN buildWindowRegion(const SkinBitmap& e, HWND window, int width, int height) {
    if (e.loaded && e.opaque) return CreateRectRgn(0, 0, width, height);
    HRGN result;
    if (e.loaded) {
        const SkinRect base = transparentBaseRect(e, width, height);
        result = CreateRectRgn(base.left, base.top, base.right, base.bottom);
    } else if (hasVisibleChild(window)) {
        result = childrenRegion(window);
        OffsetRgn(result, e.left, e.top);
    } else {
        // A window without a bitmap and without children keeps its rectangle
        // rather than vanishing.
        return CreateRectRgn(0, 0, width, height);
    }
    if (!e.shape) return result;
    Region piece(CreateRectRgn(0, 0, 0, 0));
    for (const RegionPiece& p : windowRegionPieces(e, width, height)) {
        SetRectRgn(piece, p.source.left, p.source.top, p.source.right, p.source.bottom);
        CombineRgn(piece, piece, e.shape, RGN_AND);
        OffsetRgn(piece, p.dx, p.dy);
        CombineRgn(result, result, piece, RGN_OR);
    }
    return result;
}

LRESULT skinNonClient(const SkinBitmap* element, HWND window, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    if (!element) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: {
        if (wParam == SIZE_MINIMIZED) return 0;
        const SkinRect r = windowRect(window);
        SetWindowRgn(window, buildWindowRegion(*element, window, r.width(), r.height()), TRUE);
        return 0;
    }
    case WM_NCCALCSIZE:
        // With wParam the first rectangle holds the new window position.
        if (wParam) shrink(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0], *element);
        else shrink(*reinterpret_cast<RECT*>(lParam), *element);
        return 0;
    case WM_NCHITTEST:
        return hitsClient(windowRect(window), *element, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))
                   ? HTCLIENT
                   : HTTRANSPARENT;
    case WM_NCPAINT: {
        const SkinRect r = windowRect(window);
        HDC dc = GetWindowDC(window);
        const RECT frame{0, 0, r.width(), r.height()};
        element->drawFrame(dc, frame, false);
        ReleaseDC(window, dc);
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace selk
