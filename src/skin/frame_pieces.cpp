/*
 * Turns a nine-slice element and a target rectangle into a list of block copies. framePieces works
 * out where each slice sits in the bitmap and the target, while PieceList cuts the tiles and drops
 * empty blocks. Pieces are appended in drawing order, so a later one covers an earlier one where
 * they overlap.
 */
#include "skin/frame_pieces.h"

#include <algorithm>

namespace selk {
namespace {

class PieceList {
public:
    explicit PieceList(int stateOffset) : stateOffset_(stateOffset) {}

    void add(int x, int y, int width, int height, int sourceX, int sourceY) {
        if (width <= 0 || height <= 0) return;
        // Callers give source rows relative to one state; the offset moves them to that state's
        // rows.
        pieces_.push_back({x, y, width, height, sourceX, sourceY + stateOffset_});
    }

    // Pieces of a fixed height placed along x from start while before end.
    void tileX(int start, int end, int step, int y, int height, int sourceX, int sourceY) {
        // A step of zero would loop forever.
        if (step <= 0) return;
        // From 10 to 35 in steps of 10 gives widths 10, 10 and 5.
        for (int x = start; x < end; x += step)
            add(x, y, std::min(step, end - x), height, sourceX, sourceY);
    }

    void tileY(int start, int end, int step, int x, int width, int sourceX, int sourceY) {
        if (step <= 0) return;
        for (int y = start; y < end; y += step)
            add(x, y, width, std::min(step, end - y), sourceX, sourceY);
    }

    std::vector<Blit> take() { return std::move(pieces_); }

private:
    int stateOffset_;
    std::vector<Blit> pieces_;
};

}  // namespace

std::vector<Blit> framePieces(const SkinElement& e, const SkinRect& r, bool fillCentre) {
    PieceList list(e.stateOffset);
    const int bottomRow = e.top + e.middle;
    const int rightColumn = e.left + e.center;

    list.tileX(r.left + e.topLeft, r.right - e.topRight, e.topCenter, r.top, e.top, e.topLeft, 0);
    list.tileX(r.left + e.bottomLeft, r.right - e.bottomRight, e.bottomCenter,
               r.bottom - e.bottom, e.bottom, e.bottomLeft, bottomRow);
    // The middle slice fills only what the corners and the side's two end pieces leave free; if
    // nothing is left, start is not below end and no tile is added.
    list.tileY(r.top + e.top + e.leftTop, r.bottom - e.bottom - e.leftBottom, e.leftMiddle,
               r.left, e.left, 0, e.top + e.leftTop);
    list.tileY(r.top + e.top + e.rightTop, r.bottom - e.bottom - e.rightBottom, e.rightMiddle,
               r.right - e.right, e.right, rightColumn, e.top + e.rightTop);

    // Corners keep their full size, so in a target narrower than both together the right one
    // overlaps the left.
    list.add(r.left, r.top, e.topLeft, e.top, 0, 0);
    list.add(r.right - e.topRight, r.top, e.topRight, e.top, e.topLeft + e.topCenter, 0);
    list.add(r.left, r.bottom - e.bottom, e.bottomLeft, e.bottom, 0, bottomRow);
    list.add(r.right - e.bottomRight, r.bottom - e.bottom, e.bottomRight, e.bottom,
             e.bottomLeft + e.bottomCenter, bottomRow);

    list.add(r.left, r.top + e.top, e.left, e.leftTop, 0, e.top);
    list.add(r.right - e.right, r.top + e.top, e.right, e.rightTop, rightColumn, e.top);
    list.add(r.left, r.bottom - e.bottom - e.leftBottom, e.left, e.leftBottom, 0,
             e.top + e.leftTop + e.leftMiddle);
    list.add(r.right - e.right, r.bottom - e.bottom - e.rightBottom, e.right, e.rightBottom,
             rightColumn, e.top + e.rightTop + e.rightMiddle);

    // This loop steps by center itself, without tileX's guard, so a zero center must be excluded
    // here.
    if (fillCentre && e.center > 0 && e.middle > 0) {
        const int right = r.right - e.right, bottom = r.bottom - e.bottom;
        for (int x = r.left + e.left; x < right; x += e.center)
            list.tileY(r.top + e.top, bottom, e.middle, x, std::min(e.center, right - x), e.left,
                       e.top);
    }
    return list.take();
}

}  // namespace selk
