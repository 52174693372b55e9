#pragma once
// What the program knows of one skin element apart from its pixels: the flags set
// at load, the state cell size and the slice sizes of its nine-slice frame, all in
// bitmap coordinates of the first state row. The Win32 SkinBitmap adds the image,
// the mask and the shape to it; everything that is arithmetic lives here.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct SkinRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

struct SkinPoint {
    int x = 0, y = 0;
    friend bool operator==(const SkinPoint&, const SkinPoint&) = default;
};

inline constexpr size_t kElementNameLimit = 127;

struct SkinElement {
    bool transparent = false;
    bool loaded = false;
    bool opaque = false;
    // Source row of the state to draw; callers set it to state row x cell height.
    int32_t stateOffset = 0;
    int32_t left = 0, top = 0, center = 0, middle = 0, right = 0, bottom = 0;
    int32_t bottomLeft = 0, bottomCenter = 0, bottomRight = 0;
    int32_t topLeft = 0, topCenter = 0, topRight = 0;
    int32_t leftTop = 0, leftBottom = 0, leftMiddle = 0;
    int32_t rightTop = 0, rightBottom = 0, rightMiddle = 0;
    int32_t width = 0, height = 0;            // one state cell
    uint32_t bitmapWidth = 0, bitmapHeight = 0;
    std::string elementName;                  // "TabItem", "main.Button.2"
};

// Back to the not-loaded state: no flags, all sizes 0, the name kept.
void clearElementSizes(SkinElement& element);

// Reads the cell and slice sizes of skin.<name>. from the tree; each size comes
// from its key when the key exists and otherwise from its default, in the order
// in which the defaults depend on one another.
void readElementSizes(SkinElement& element, const ConfigTree& tree, std::string_view name,
                      uint32_t bitmapWidth, uint32_t bitmapHeight);

// Menu and tab entries keep their states in a grid: state s is the cell in column
// s / 5 and row s % 5. Gives the cell's top-left corner in the bitmap.
SkinPoint gridStateOrigin(const SkinElement& element, int state);

// Icon index n of the icons element: column n % 16, row n / 16 (both truncated
// toward zero), in cells of the requested icon size.
SkinPoint iconCellOrigin(int index, int iconSize);
inline constexpr int kIconColumns = 16;

}  // namespace selk
