#include "skin/skin_element.h"

#include <string>

namespace selk {
namespace {

// One size of skin.<name>.<key>: the key's integer when the key exists (even when
// empty, which reads as 0), otherwise the default.
class SizeReader {
public:
    SizeReader(const ConfigTree& tree, std::string_view name)
        : tree_(tree), prefix_("skin." + std::string(name) + ".") {}

    int32_t operator()(std::string_view key, int32_t fallback) const {
        const ConfigNode* node = tree_.find(prefix_ + std::string(key));
        return node ? node->intValue() : fallback;
    }

private:
    const ConfigTree& tree_;
    std::string prefix_;
};

}  // namespace

void clearElementSizes(SkinElement& e) {
    std::string name = std::move(e.elementName);
    e = SkinElement{};
    e.elementName = std::move(name);
}

void readElementSizes(SkinElement& e, const ConfigTree& tree, std::string_view name,
                      uint32_t bitmapWidth, uint32_t bitmapHeight) {
    const SizeReader size(tree, name);
    e.bitmapWidth = bitmapWidth;
    e.bitmapHeight = bitmapHeight;
    // The order matters: each default is built from sizes read before it.
    e.width = size("width", static_cast<int32_t>(bitmapWidth));
    e.height = size("height", static_cast<int32_t>(bitmapHeight));
    e.left = size("left", 0);
    e.right = size("right", 0);
    e.center = size("center", e.width - e.left - e.right);
    e.top = size("top", 0);
    e.bottom = size("bottom", 0);
    e.middle = size("middle", e.height - e.top - e.bottom);
    e.bottomLeft = size("bottom.left", e.left);
    e.bottomRight = size("bottom.right", e.right);
    e.bottomCenter = size("bottom.center", e.width - e.bottomLeft - e.bottomRight);
    e.topLeft = size("top.left", e.left);
    e.topRight = size("top.right", e.right);
    e.topCenter = size("top.center", e.width - e.topLeft - e.topRight);
    e.leftTop = size("left.top", 0);
    e.leftBottom = size("left.bottom", 0);
    e.leftMiddle = size("left.middle", e.height - e.top - e.leftTop - e.leftBottom - e.bottom);
    e.rightTop = size("right.top", 0);
    e.rightBottom = size("right.bottom", 0);
    e.rightMiddle = size("right.middle", e.height - e.top - e.rightTop - e.rightBottom - e.bottom);
}

SkinPoint gridStateOrigin(const SkinElement& element, int state) {
    return {state / 5 * element.width, state % 5 * element.height};
}

SkinPoint iconCellOrigin(int index, int iconSize) {
    return {index % kIconColumns * iconSize, index / kIconColumns * iconSize};
}

}  // namespace selk
