#pragma once
// Which block copies draw a nine-slice frame: the edges are tiled from their start
// to their end in steps of their middle slice, the last piece cut at the end;
// nothing is stretched. The Win32 painter only runs the copies.
#include <vector>

#include "skin/skin_element.h"

namespace selk {

// One copy: a width x height block from (sourceX, sourceY) of the bitmap to (x, y).
struct Blit {
    int x = 0, y = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0;
    friend bool operator==(const Blit&, const Blit&) = default;
};

// The copies of the frame of the state at element.stateOffset over the rectangle,
// in drawing order: top, bottom, left and right edges, the corners, the end pieces
// of the side bands, then (only when asked) the tiled centre. Empty blocks are left
// out, and so is a band whose tile step is not positive.
std::vector<Blit> framePieces(const SkinElement& element, const SkinRect& target,
                              bool fillCentre);

}  // namespace selk
