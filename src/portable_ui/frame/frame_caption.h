#pragma once
// Where a frame's caption text goes: at the skin's offset from the window's
// top-left corner (a negative y counts from the bottom edge), aligned "left",
// "right" or centred. The alignment word is compared exactly.
#include <string_view>

#include "config/config_node.h"
#include "skin/dpi_scale.h"

namespace selk {

struct CaptionPlace {
    int x = 0;
    int y = 0;
};

// prefix is "skin.main" or "skin.dialog"; its .x, .y and .align keys are read,
// as pixels at 96 DPI drawn at dpi.
CaptionPlace captionPlace(const ConfigTree& tree, std::string_view prefix, int windowWidth,
                          int windowHeight, int textWidth, unsigned dpi = kBaseDpi);

}  // namespace selk
