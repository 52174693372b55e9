#include "portable_ui/frame/frame_hit_test.h"

namespace selk {

int frameHitTest(int x, int y, int width, int height, bool onTitleButton) {
    enum Zone { none, low, high };
    Zone across = none, down = none;
    bool leftEdge = false, rightEdge = false, topEdge = false, bottomEdge = false;
    if (x < kFrameCorner) {
        across = low;
        leftEdge = x < kFrameEdge;
    } else if (x >= width - kFrameCorner) {
        across = high;
        rightEdge = x >= width - kFrameEdge;
    }
    if (y < kFrameCorner) {
        down = low;
        topEdge = y < kFrameEdge;
    } else if (y >= height - kFrameCorner) {
        down = high;
        bottomEdge = y >= height - kFrameEdge;
    }
    // A vertical edge takes the place of a horizontal one.
    if (topEdge || bottomEdge) leftEdge = rightEdge = false;
    if (leftEdge) return down == low ? kHitTopLeft : down == high ? kHitBottomLeft : kHitLeft;
    if (rightEdge) return down == low ? kHitTopRight : down == high ? kHitBottomRight : kHitRight;
    if (topEdge) return across == low ? kHitTopLeft : across == high ? kHitTopRight : kHitTop;
    if (bottomEdge)
        return across == low ? kHitBottomLeft : across == high ? kHitBottomRight : kHitBottom;
    return onTitleButton ? kHitTitleButton : kHitCaption;
}

}  // namespace selk
