#pragma once
// A skin element's bitmap drawn for one DPI, made for another: each state cell
// is scaled on its own, cut at its slices, so that a frame's borders come out as
// whole pixels of the scaled widths and a cell never bleeds into the next one.
// The sizes are scaled to match the pieces. The Win32 side stretches the pieces.
#include <vector>

#include "skin/skin_element.h"

namespace selk {

struct ScalePiece {
    SkinRect source, target;
    friend bool operator==(const ScalePiece&, const ScalePiece&) = default;
};

// The pieces, in rows from the top: together they cover the scaled bitmap
// (scaledElementSizes' bitmapWidth x bitmapHeight) once.
std::vector<ScalePiece> elementScalePieces(const SkinElement& element, unsigned fromDpi, unsigned toDpi);

// The element's sizes at toDpi: the cell, the slices (each border its own rounded
// width, a default middle what is left between them) and the bitmap.
SkinElement scaledElementSizes(const SkinElement& element, unsigned fromDpi, unsigned toDpi);

}  // namespace selk
