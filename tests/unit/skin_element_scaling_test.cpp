// A skin element's bitmap and sizes at another DPI: the pieces cover the scaled
// bitmap exactly once, each cell is scaled alone with its borders at their own
// rounded widths, 200% doubles every piece, and the nine-slice frame drawn from
// the scaled sizes reads only inside the scaled bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "skin/dpi_scale.h"
#include "skin/element_scaling.h"
#include "skin/frame_pieces.h"

namespace selk {
namespace {

// An element as readElementSizes builds it from its keys; cells of w x h in a
// bitmap of bw x bh.
SkinElement element(int bw, int bh, int w, int h, int left, int top, int right, int bottom) {
    ConfigTree tree;
    auto set = [&](const char* key, int v) { tree.at(std::string("skin.e.") + key).setInt(v); };
    set("width", w);
    set("height", h);
    set("left", left);
    set("top", top);
    set("right", right);
    set("bottom", bottom);
    SkinElement e;
    readElementSizes(e, tree, "e", static_cast<uint32_t>(bw), static_cast<uint32_t>(bh));
    return e;
}

// How many pieces cover each target pixel.
std::vector<int> coverage(const std::vector<ScalePiece>& pieces, const SkinElement& scaled) {
    std::vector<int> count(scaled.bitmapWidth * scaled.bitmapHeight, 0);
    for (const ScalePiece& p : pieces)
        for (int y = p.target.top; y < p.target.bottom; ++y)
            for (int x = p.target.left; x < p.target.right; ++x)
                if (x >= 0 && y >= 0 && x < static_cast<int>(scaled.bitmapWidth) &&
                    y < static_cast<int>(scaled.bitmapHeight))
                    ++count[static_cast<size_t>(y) * scaled.bitmapWidth + static_cast<size_t>(x)];
                else
                    ADD_FAILURE() << "a piece past the bitmap at " << x << "," << y;
    return count;
}

struct Case {
    const char* what;
    SkinElement element;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"one frame", element(30, 20, 30, 20, 3, 4, 5, 2)},
        {"three state rows", element(21, 45, 21, 15, 2, 2, 2, 2)},
        {"a grid of five by two with a rest", element(53, 26, 10, 13, 1, 1, 1, 1)},
        {"borders wider than the cell", element(8, 8, 8, 8, 6, 6, 6, 6)},
        {"no slices", element(16, 16, 16, 16, 0, 0, 0, 0)},
    };
    return all;
}

TEST(ElementScaling, PiecesCoverTheScaledBitmapOnce) {
    for (unsigned dpi : {96u, 120u, 144u, 168u, 192u, 288u})
        for (const Case& c : cases()) {
            const SkinElement scaled = scaledElementSizes(c.element, 96, dpi);
            const std::vector<ScalePiece> pieces = elementScalePieces(c.element, 96, dpi);
            for (int n : coverage(pieces, scaled)) ASSERT_EQ(n, 1) << c.what << " at " << dpi;
            // Cells round on their own: the bitmap is within a pixel a cell of the plain scale.
            const int cells = static_cast<int>(c.element.bitmapWidth) / c.element.width + 1;
            EXPECT_LE(std::abs(static_cast<int>(scaled.bitmapWidth) -
                               scaleToDpi(static_cast<int>(c.element.bitmapWidth), dpi)), cells)
                << c.what;
            for (const ScalePiece& p : pieces) {
                EXPECT_GT(p.source.width(), 0) << c.what;
                EXPECT_LE(p.source.right, static_cast<int>(c.element.bitmapWidth)) << c.what;
                EXPECT_LE(p.source.bottom, static_cast<int>(c.element.bitmapHeight)) << c.what;
            }
        }
}

TEST(ElementScaling, EveryCellKeepsItsBordersAtTheirScaledWidths) {
    const SkinElement e = element(21, 45, 21, 15, 3, 2, 5, 4);   // three states of one frame
    const SkinElement s = scaledElementSizes(e, 96, 144);
    EXPECT_EQ(s.width, 32);   // 31.5
    EXPECT_EQ(s.height, 23);  // 22.5
    EXPECT_EQ(s.left, 5);     // 4.5
    EXPECT_EQ(s.right, 8);    // 7.5
    EXPECT_EQ(s.top, 3);
    EXPECT_EQ(s.bottom, 6);
    EXPECT_EQ(s.center, s.width - s.left - s.right);
    EXPECT_EQ(s.middle, s.height - s.top - s.bottom);
    EXPECT_EQ(s.bitmapHeight, 3u * 23u);
    // The top border of the second state starts at its own scaled row.
    bool found = false;
    for (const ScalePiece& p : elementScalePieces(e, 96, 144))
        if (p.source.top == 15 && p.source.left == 0) {
            found = true;
            EXPECT_EQ(p.target, (SkinRect{0, 23, 5, 26}));
        }
    EXPECT_TRUE(found);
}

TEST(ElementScaling, TwoHundredPercentDoublesEveryPiece) {
    for (const Case& c : cases())
        for (const ScalePiece& p : elementScalePieces(c.element, 96, 192)) {
            EXPECT_EQ(p.target.left, 2 * p.source.left) << c.what;
            EXPECT_EQ(p.target.top, 2 * p.source.top) << c.what;
            EXPECT_EQ(p.target.width(), 2 * p.source.width()) << c.what;
            EXPECT_EQ(p.target.height(), 2 * p.source.height()) << c.what;
        }
    // And a double-size bitmap comes back to 96 DPI the size of the plain one.
    const SkinElement e = element(30, 20, 30, 20, 3, 4, 5, 2);
    const SkinElement twice = scaledElementSizes(e, 96, 192);
    const SkinElement back = scaledElementSizes(twice, 192, 96);
    EXPECT_EQ(back.left, e.left);
    EXPECT_EQ(back.bottom, e.bottom);
    EXPECT_EQ(back.bitmapWidth, e.bitmapWidth);
}

TEST(ElementScaling, ScaledFrameReadsOnlyInsideTheScaledBitmap) {
    for (unsigned dpi : {120u, 144u, 168u, 192u})
        for (const Case& c : cases()) {
            SkinElement s = scaledElementSizes(c.element, 96, dpi);
            s.stateOffset = s.height * (static_cast<int>(s.bitmapHeight) / std::max(s.height, 1) - 1);
            for (const Blit& b : framePieces(s, {0, 0, 97, 61}, true)) {
                EXPECT_GE(b.sourceX, 0) << c.what << " at " << dpi;
                EXPECT_GE(b.sourceY, 0) << c.what << " at " << dpi;
                EXPECT_LE(b.sourceX + b.width, static_cast<int>(s.bitmapWidth)) << c.what << " at " << dpi;
                EXPECT_LE(b.sourceY + b.height, static_cast<int>(s.bitmapHeight)) << c.what << " at " << dpi;
            }
        }
}

}  // namespace
}  // namespace selk
