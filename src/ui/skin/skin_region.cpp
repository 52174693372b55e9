#include "ui/skin/skin_region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "skin/region_pieces.h"

namespace selk {
namespace {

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

}  // namespace selk
