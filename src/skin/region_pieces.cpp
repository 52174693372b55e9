#include "skin/region_pieces.h"

#include <algorithm>

namespace selk {
namespace {

enum class Tiling { none, alongX, alongY };

class PieceList {
public:
    void add(SkinRect source, int dx, int dy) {
        if (source.width() <= 0 || source.height() <= 0) return;
        pieces_.push_back({source, dx, dy});
    }

    // The piece repeated from its own start while before end, moved by step each
    // time; the last one cut at end.
    void tile(Tiling tiling, SkinRect source, int dx, int dy, int end, int step) {
        if (step <= 0 || source.width() <= 0 || source.height() <= 0) return;
        const int start = tiling == Tiling::alongX ? source.left : source.top;
        for (int p = start; p < end; p += step) {
            SkinRect cut = source;
            if (tiling == Tiling::alongX) cut.right = std::min(source.right, source.left + end - p);
            else cut.bottom = std::min(source.bottom, source.top + end - p);
            add(cut, dx + (tiling == Tiling::alongX ? p - start : 0),
                dy + (tiling == Tiling::alongY ? p - start : 0));
        }
    }

    std::vector<RegionPiece> take() { return std::move(pieces_); }

private:
    std::vector<RegionPiece> pieces_;
};

}  // namespace

std::vector<RegionPiece> windowRegionPieces(const SkinElement& e, int W, int H) {
    PieceList list;
    const int bandTop = e.top + e.middle;          // first row of the bottom band
    const int bandBottom = bandTop + e.bottom;
    const int bottomShift = H - e.top - e.middle - e.bottom;
    const int rightLeft = e.left + e.center;       // first column of the right band
    const int rightRight = rightLeft + e.right;
    auto both = [](int a, int b) { return a != 0 && b != 0; };

    if (both(e.bottomLeft, e.bottom))
        list.add({0, bandTop, e.bottomLeft, bandBottom}, 0, bottomShift);
    if (both(e.bottom, e.bottomCenter))
        list.tile(Tiling::alongX, {e.bottomLeft, bandTop, e.bottomLeft + e.bottomCenter, bandBottom},
                  0, bottomShift, W - e.bottomRight, e.bottomCenter);
    if (both(e.bottomRight, e.bottom)) {
        const int left = e.bottomLeft + e.bottomCenter;
        list.add({left, bandTop, left + e.bottomRight, bandBottom}, W - left - e.bottomRight,
                 bottomShift);
    }

    if (both(e.topLeft, e.top)) list.add({0, 0, e.topLeft, e.top}, 0, 0);
    if (both(e.top, e.topCenter))
        list.tile(Tiling::alongX, {e.topLeft, 0, e.topLeft + e.topCenter, e.top}, 0, 0,
                  W - e.topRight, e.topCenter);
    if (both(e.topRight, e.top)) {
        const int left = e.topLeft + e.topCenter;
        list.add({left, 0, left + e.topRight, e.top}, W - left - e.topRight, 0);
    }

    const int leftMiddleTop = e.top + e.leftTop;
    if (both(e.left, e.leftTop)) list.add({0, e.top, e.left, leftMiddleTop}, 0, 0);
    if (both(e.left, e.leftMiddle))
        list.tile(Tiling::alongY, {0, leftMiddleTop, e.left, leftMiddleTop + e.leftMiddle}, 0, 0,
                  H - e.bottom - e.leftBottom, e.leftMiddle);
    if (both(e.left, e.leftBottom))
        list.add({0, leftMiddleTop + e.leftMiddle, e.left, leftMiddleTop + e.leftMiddle + e.leftBottom},
                 0, H - e.height);

    const int rightMiddleTop = e.top + e.rightTop;
    if (both(e.right, e.rightTop))
        list.add({rightLeft, e.top, rightRight, rightMiddleTop}, W - e.width, 0);
    if (both(e.right, e.rightMiddle))
        list.tile(Tiling::alongY,
                  {rightLeft, rightMiddleTop, rightRight, rightMiddleTop + e.rightMiddle},
                  W - e.left - e.center - e.right, 0, H - e.bottom - e.rightBottom, e.rightMiddle);
    if (both(e.right, e.rightBottom))
        list.add({rightLeft, rightMiddleTop + e.rightMiddle, rightRight,
                  rightMiddleTop + e.rightMiddle + e.rightBottom},
                 W - e.width, H - e.height);
    return list.take();
}

SkinRect transparentBaseRect(const SkinElement& e, int width, int height) {
    return {e.left, e.top, width - e.right, height - e.bottom};
}

std::vector<SkinRect> opaqueRuns(std::span<const uint8_t> mask, size_t stride, int width,
                                 int height) {
    std::vector<SkinRect> runs;
    auto transparentAt = [&](int x, int y) {
        const size_t index = static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8;
        return index < mask.size() && (mask[index] & (0x80 >> (x % 8))) != 0;
    };
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && transparentAt(x, y)) ++x;
            const int start = x;
            while (x < width && !transparentAt(x, y)) ++x;
            if (x > start) runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

}  // namespace selk
