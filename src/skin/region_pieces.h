#pragma once
// The outline of a skinned window: which parts of an element's bitmap, cut by the
// element's shape and moved into place, make the border of a window of a given
// size, and which runs of pixels make the shape itself. The Win32 side turns
// these rectangles into regions.
#include <cstdint>
#include <span>
#include <vector>

#include "skin/skin_element.h"

namespace selk {

// A rectangle of the bitmap (first state row) that, intersected with the shape,
// is moved by (dx, dy) into window coordinates.
struct RegionPiece {
    SkinRect source;
    int dx = 0, dy = 0;
    friend bool operator==(const RegionPiece&, const RegionPiece&) = default;
};

// The border pieces of a W x H window in the order they are added to the base
// region: bottom band, top band, left band, right band, the tiled edges repeated
// along their band with the last one cut at the band's end. A piece is present only
// when both of its sizes are positive.
std::vector<RegionPiece> windowRegionPieces(const SkinElement& element, int width, int height);

// The base region of a transparent element: the window inside its margins.
SkinRect transparentBaseRect(const SkinElement& element, int width, int height);

// The opaque pixels of a bitmap as runs, row by row from the top, each run one row
// high: the shape of an element. mask holds rows of stride bytes, top row first,
// one bit per pixel with the leftmost pixel in the high bit; a set bit is a
// transparent pixel. Rows or bits missing from the buffer count as opaque.
std::vector<SkinRect> opaqueRuns(std::span<const uint8_t> mask, size_t stride, int width,
                                 int height);

}  // namespace selk
