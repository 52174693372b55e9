#include "portable_ui/frame/frame_caption.h"

#include <string>

namespace selk {

CaptionPlace captionPlace(const ConfigTree& tree, std::string_view prefix, int windowWidth,
                          int windowHeight, int textWidth, unsigned dpi) {
    const std::string base(prefix);
    auto number = [&](const char* name) {
        const ConfigNode* node = tree.find(base + name);
        return node ? scaleToDpi(node->intValue(), dpi) : 0;
    };
    const int offsetX = number(".x");
    int offsetY = number(".y");
    if (offsetY < 0) offsetY += windowHeight;
    const int left = offsetX;
    const int right = windowWidth + offsetX;
    const std::string& align = tree.value(base + ".align");
    CaptionPlace place;
    place.y = offsetY;
    if (align == "left") place.x = left;
    else if (align == "right") place.x = right - textWidth;
    else place.x = left + (right - left - textWidth) / 2;
    return place;
}

}  // namespace selk
