/*
 * Cuts an element's bitmap into matching source and target rectangles for another DPI and computes
 * the sizes to go with them. axisOf makes usable numbers of one axis, scaledCell rounds its cell
 * and borders, axisSpans lays out the slices, and elementScalePieces crosses the spans of both
 * axes. scaledElementSizes uses the same axisOf and scaledCell, so a change to the rounding there
 * reaches pieces and sizes alike.
 */
#include "skin/element_scaling.h"

#include <algorithm>

#include "skin/dpi_scale.h"

namespace selk {
namespace {

struct Span {
    int from = 0, to = 0;
};

// One axis of the bitmap: a cell's slices as lo, hi (clamped into the cell).
struct Axis {
    int total = 0, cell = 0, lo = 0, hi = 0;
};

// A cell size that is not positive or exceeds the bitmap makes the whole bitmap one cell. The low
// border is served first: cell 10 with borders 7 and 6 keeps 7 and 3.
Axis axisOf(int total, int cell, int lo, int hi) {
    Axis a;
    a.total = std::max(total, 0);
    a.cell = cell > 0 && cell <= a.total ? cell : a.total;
    a.lo = std::clamp(lo, 0, a.cell);
    a.hi = std::clamp(hi, 0, a.cell - a.lo);
    return a;
}

// The scaled slices of a cell: lo and hi rounded each, never more than the cell.
struct ScaledCell {
    int cell = 0, lo = 0, hi = 0;
};

ScaledCell scaledCell(const Axis& a, unsigned from, unsigned to) {
    ScaledCell s;
    s.cell = rescaleDpi(a.cell, from, to);
    s.lo = std::min(rescaleDpi(a.lo, from, to), s.cell);
    // Borders that both round up can overshoot the cell: cell 2 with borders 1 and 1 at 150%
    // becomes 3 with 2 and 2, so hi is cut to 1.
    s.hi = std::min(rescaleDpi(a.hi, from, to), s.cell - s.lo);
    return s;
}

// Source and target spans along one axis: per cell its three slices, then what
// is left past the last whole cell as one span.
void axisSpans(const Axis& a, unsigned from, unsigned to, std::vector<Span>& source, std::vector<Span>& target) {
    if (a.cell <= 0) return;
    const ScaledCell s = scaledCell(a, from, to);
    const int cells = a.total / a.cell;
    for (int k = 0; k < cells; ++k) {
        // Targets start at multiples of the rounded cell, which keeps the states equal in size:
        // cells of 5 at 150% start at 0, 8 and 16.
        const int at = k * a.cell, scaledAt = k * s.cell;
        const int cuts[4] = {0, a.lo, a.cell - a.hi, a.cell};
        const int scaledCuts[4] = {0, s.lo, s.cell - s.hi, s.cell};
        for (int i = 0; i < 3; ++i) {
            if (cuts[i] == cuts[i + 1] || scaledCuts[i] == scaledCuts[i + 1]) continue;
            // Both lists grow together: entry i of target belongs to entry i of source.
            source.push_back({at + cuts[i], at + cuts[i + 1]});
            target.push_back({scaledAt + scaledCuts[i], scaledAt + scaledCuts[i + 1]});
        }
    }
    const int rest = a.total - cells * a.cell;
    const int scaledRest = rescaleDpi(rest, from, to);
    if (rest > 0 && scaledRest > 0) {
        source.push_back({cells * a.cell, a.total});
        target.push_back({cells * s.cell, cells * s.cell + scaledRest});
    }
}

// Has to add up as axisSpans does: 17 pixels in cells of 5 at 150% make 3 * 8 + 3 = 27, while 17
// scaled at once would give 26.
int scaledTotal(const Axis& a, unsigned from, unsigned to) {
    if (a.cell <= 0) return 0;
    const int cells = a.total / a.cell;
    return cells * scaledCell(a, from, to).cell + rescaleDpi(a.total - cells * a.cell, from, to);
}

}  // namespace

std::vector<ScalePiece> elementScalePieces(const SkinElement& e, unsigned fromDpi, unsigned toDpi) {
    const Axis x = axisOf(static_cast<int>(e.bitmapWidth), e.width, e.left, e.right);
    const Axis y = axisOf(static_cast<int>(e.bitmapHeight), e.height, e.top, e.bottom);
    std::vector<Span> sx, tx, sy, ty;
    axisSpans(x, fromDpi, toDpi, sx, tx);
    axisSpans(y, fromDpi, toDpi, sy, ty);
    std::vector<ScalePiece> pieces;
    pieces.reserve(sx.size() * sy.size());
    for (size_t r = 0; r < sy.size(); ++r)
        for (size_t c = 0; c < sx.size(); ++c)
            pieces.push_back({{sx[c].from, sy[r].from, sx[c].to, sy[r].to}, {tx[c].from, ty[r].from, tx[c].to, ty[r].to}});
    return pieces;
}

SkinElement scaledElementSizes(const SkinElement& e, unsigned fromDpi, unsigned toDpi) {
    SkinElement s = e;
    auto S = [&](int32_t v) { return rescaleDpi(v, fromDpi, toDpi); };
    const Axis x = axisOf(static_cast<int>(e.bitmapWidth), e.width, e.left, e.right);
    const Axis y = axisOf(static_cast<int>(e.bitmapHeight), e.height, e.top, e.bottom);
    s.bitmapWidth = static_cast<uint32_t>(scaledTotal(x, fromDpi, toDpi));
    s.bitmapHeight = static_cast<uint32_t>(scaledTotal(y, fromDpi, toDpi));
    const ScaledCell cx = scaledCell(x, fromDpi, toDpi), cy = scaledCell(y, fromDpi, toDpi);
    s.width = e.width > 0 && e.width <= static_cast<int>(e.bitmapWidth) ? cx.cell : S(e.width);
    s.height = e.height > 0 && e.height <= static_cast<int>(e.bitmapHeight) ? cy.cell : S(e.height);
    // A border that axisOf left alone takes the width used for the pieces, scaledCell's cut
    // included; one it had to clamp is scaled from its own value.
    s.left = e.left == x.lo ? cx.lo : S(e.left);
    s.right = e.right == x.hi ? cx.hi : S(e.right);
    s.top = e.top == y.lo ? cy.lo : S(e.top);
    s.bottom = e.bottom == y.hi ? cy.hi : S(e.bottom);
    // A middle slice left at its default (what the borders leave) stays exactly
    // that; one the skin set is scaled, and a tile step never drops to nothing.
    auto between = [&](int32_t was, int32_t wasDefault, int32_t scaledDefault) {
        // Width 9 with borders 3 and 3 at 150% becomes 14 with 5 and 5, leaving 4 for the default
        // centre; 3 scaled alone would give 5, one too many.
        if (was == wasDefault) return scaledDefault;
        return was > 0 ? std::max(S(was), 1) : S(was);
    };
    s.center = between(e.center, e.width - e.left - e.right, s.width - s.left - s.right);
    s.middle = between(e.middle, e.height - e.top - e.bottom, s.height - s.top - s.bottom);
    // A corner as wide as its side border stays so. The corners come before their centre, whose
    // scaled default subtracts them.
    s.bottomLeft = e.bottomLeft == e.left ? s.left : S(e.bottomLeft);
    s.bottomRight = e.bottomRight == e.right ? s.right : S(e.bottomRight);
    s.bottomCenter = between(e.bottomCenter, e.width - e.bottomLeft - e.bottomRight, s.width - s.bottomLeft - s.bottomRight);
    s.topLeft = e.topLeft == e.left ? s.left : S(e.topLeft);
    s.topRight = e.topRight == e.right ? s.right : S(e.topRight);
    s.topCenter = between(e.topCenter, e.width - e.topLeft - e.topRight, s.width - s.topLeft - s.topRight);
    s.leftTop = S(e.leftTop);
    s.leftBottom = S(e.leftBottom);
    s.leftMiddle = between(e.leftMiddle, e.height - e.top - e.leftTop - e.leftBottom - e.bottom,
                           s.height - s.top - s.leftTop - s.leftBottom - s.bottom);
    s.rightTop = S(e.rightTop);
    s.rightBottom = S(e.rightBottom);
    s.rightMiddle = between(e.rightMiddle, e.height - e.top - e.rightTop - e.rightBottom - e.bottom,
                            s.height - s.top - s.rightTop - s.rightBottom - s.bottom);
    // The offset is not carried over, whichever state e had selected.
    s.stateOffset = 0;
    return s;
}

}  // namespace selk
