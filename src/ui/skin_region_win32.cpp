#include "ui/skin_region_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "skin/region_pieces.h"
#include "skin/skin_nonclient_geometry.h"

namespace selk {
namespace {

// A region owned for the life of the object.
class Region {
public:
    explicit Region(HRGN region) : region_(region) {}
    ~Region() {
        if (region_) DeleteObject(region_);
    }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    operator HRGN() const { return region_; }
    HRGN release() {
        HRGN r = region_;
        region_ = nullptr;
        return r;
    }

private:
    HRGN region_;
};

HRGN regionFromRects(const std::vector<SkinRect>& rects) {
    if (rects.empty()) return CreateRectRgn(0, 0, 0, 0);
    std::vector<unsigned char> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    RECT bounds{rects[0].left, rects[0].top, rects[0].right, rects[0].bottom};
    auto* out = reinterpret_cast<RECT*>(data->Buffer);
    for (size_t i = 0; i < rects.size(); ++i) {
        const SkinRect& r = rects[i];
        out[i] = {r.left, r.top, r.right, r.bottom};
        bounds.left = std::min<LONG>(bounds.left, r.left);
        bounds.top = std::min<LONG>(bounds.top, r.top);
        bounds.right = std::max<LONG>(bounds.right, r.right);
        bounds.bottom = std::max<LONG>(bounds.bottom, r.bottom);
    }
    data->rdh.rcBound = bounds;
    return ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
}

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

HRGN buildShapeRegion(HBITMAP mask, int width, int height) {
    const size_t stride = static_cast<size_t>((width + 31) / 32 * 4);
    std::vector<uint8_t> bits(stride * static_cast<size_t>(height));
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;   // top row first
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, mask, 0, static_cast<UINT>(height), bits.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height) return CreateRectRgn(0, 0, width, height);
    // The colour table says which bit value is white, the transparent value.
    if (info.colors[1].rgbRed == 0 && info.colors[0].rgbRed != 0)
        for (uint8_t& b : bits) b = static_cast<uint8_t>(~b);
    return regionFromRects(opaqueRuns(bits, stride, width, height));
}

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
