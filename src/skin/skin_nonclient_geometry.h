#pragma once
// The non-client arithmetic of a skinned window: its client area lies inside the
// element's margins, and only that area answers a hit test as client.
#include "skin/skin_element.h"

namespace selk {

// The window rectangle shrunk by the element's left, top, right and bottom.
SkinRect clientInside(const SkinRect& window, const SkinElement& element);

// True when (x, y), in the coordinates of window, lies in the client area:
// left + margin <= x < right - margin, and the same vertically.
bool hitsClient(const SkinRect& window, const SkinElement& element, int x, int y);

}  // namespace selk
