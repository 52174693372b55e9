#pragma once
// Where a popup menu opens: at the point, moved up so that its bottom edge is at
// the screen's bottom when it would extend below, and left by its own width when
// it would extend past the right edge.
#include <cstdint>

namespace selk {

struct ScreenPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The screen's right and bottom edges (exclusive), and the popup's outer size.
ScreenPoint popupPosition(ScreenPoint at, int32_t width, int32_t height, int32_t screenRight, int32_t screenBottom);

}  // namespace selk
