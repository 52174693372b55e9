#pragma once
// One skin element with its pixels: a screen-compatible colour image (transparent
// pixels black), a monochrome mask (1 where transparent) and the shape region of
// its opaque pixels, beside the sizes of the portable SkinElement. An element is
// made once for the DPI it is drawn at: its bitmap (or the skin's double-size
// name@2x.bmp from 175% on) scaled cell by cell and slice by slice, its sizes
// with it.
#include <windows.h>

#include <span>
#include <string_view>

#include "config/config_node.h"
#include "skin/skin_archive.h"
#include "skin/dpi_scale.h"
#include "skin/frame_pieces.h"
#include "skin/skin_element.h"

namespace selk {

class SkinBitmap : public SkinElement {
public:
    SkinBitmap() = default;
    ~SkinBitmap() { free(); }
    SkinBitmap(const SkinBitmap&) = delete;
    SkinBitmap& operator=(const SkinBitmap&) = delete;

    // Reloads the element from skin.<name>. keys and the current archive; returns
    // transparent. A missing bitmap file, or bytes that are no sound BMP, leave the
    // element not loaded with all sizes 0.
    bool load(std::string_view name);
    bool load(std::string_view name, const ConfigTree& tree, const SkinArchive* archive, unsigned dpi = kBaseDpi);
    void free();

    // Copies one rectangle of the bitmap to (x, y) through the mask. Leaves the
    // target's background white and its text colour black.
    void drawPart(HDC dc, int x, int y, int sourceX, int sourceY, int width, int height) const;
    // The nine-slice frame of the state at stateOffset over the rectangle; the
    // centre only when asked. The target's colours are restored afterwards.
    void drawFrame(HDC dc, const RECT& rect, bool fillCentre) const;
    // The block copies, through the mask, with one memory DC for all of them: a
    // DC and a bitmap selected into it cost more than a small copy. The target's
    // colours are restored afterwards.
    void drawPieces(HDC dc, std::span<const Blit> pieces) const;
    // A new icon of the cell (column x width, row x height); the caller destroys it.
    // nullptr when the element is not loaded.
    HICON makeIcon(int width, int height, int column, int row) const;

    HBITMAP image = nullptr;
    HBITMAP mask = nullptr;
    HRGN shape = nullptr;

private:
    // The image and mask at the sizes for toDpi, from those for fromDpi.
    void scale(unsigned fromDpi, unsigned toDpi);
};

// The DPI the skin's elements are made for: the main window's; the system DPI
// until it is set.
unsigned skinDpi();
void setSkinDpi(unsigned dpi);

}  // namespace selk
