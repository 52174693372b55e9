// The block copies of a nine-slice frame, the pieces of a window's outline and
// the client area of a skinned window. The frame is checked pixel by pixel against
// an independent statement of nine-slice tiling, and the outline against the
// frame it must follow.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "skin/frame_pieces.h"
#include "skin/region_pieces.h"
#include "skin/skin_nonclient_geometry.h"

namespace selk {
namespace {

// An element with default band slices, as readElementSizes builds them.
SkinElement element(int width, int height, int left, int top, int right, int bottom) {
    // Goes through the same keys and defaults as a real skin, so the frame tests use slices that
    // readElementSizes derived and not sizes written by hand.
    ConfigTree tree;
    auto set = [&](const char* key, int v) { tree.at(std::string("skin.e.") + key).setInt(v); };
    set("width", width);
    set("height", height);
    set("left", left);
    set("top", top);
    set("right", right);
    set("bottom", bottom);
    SkinElement e;
    // The bitmap is given the size of one cell, so it holds a single state.
    readElementSizes(e, tree, "e", static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    return e;
}

using PixelMap = std::map<std::pair<int, int>, std::pair<int, int>>;   // target -> source

// Runs the copies in order, as the painter does: a later copy overwrites.
PixelMap render(const std::vector<Blit>& pieces) {
    // Keyed by target pixel, so assigning through the index replaces what an earlier copy left
    // there. The size of the map is the number of distinct pixels drawn, however often they were
    // overdrawn.
    PixelMap pixels;
    for (const Blit& b : pieces)
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                pixels[{b.x + x, b.y + y}] = {b.sourceX + x, b.sourceY + y};
    return pixels;
}

// Where a target position along one axis takes its source from: the near margin
// as it is, the far margin from its end, the middle repeated.
int sourceAlong(int pos, int length, int nearSize, int middleSize, int farSize) {
    // The margins are tested before the middle, and length must be at least nearSize + farSize for
    // them not to overlap. With sizes 3, 3, 4 and length 20, position 9 gives 3 + 6 % 3 = 3, and
    // position 16, the first of the far margin, gives 3 + 3 + 0 = 6.
    if (pos < nearSize) return pos;
    if (pos >= length - farSize) return nearSize + middleSize + (pos - (length - farSize));
    return nearSize + (pos - nearSize) % middleSize;
}

// The slices are 3, 3, 4 across and 2, 4, 3 down, all small enough for the sizes tried to cut the
// tiles at many different points.
TEST(FramePieces, EveryPixelComesFromItsNineSliceSource) {
    const SkinElement e = element(10, 9, 3, 2, 4, 3);
    // Starts where the margins just meet and no middle is left, the smallest width for which
    // sourceAlong holds.
    for (int w = e.left + e.right; w <= 30; ++w) {
        for (int h = e.top + e.bottom; h <= 25; ++h) {
            // The rectangle starts at (5, 7) and not at the origin, so a copy that forgets to add
            // the target position is caught.
            const PixelMap pixels = render(framePieces(e, {5, 7, 5 + w, 7 + h}, true));
            // Distinct target pixels must number w * h. The loop below visits only pixels that
            // were drawn, so it could not notice a gap.
            ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h)) << w << "x" << h;
            for (auto [target, source] : pixels) {
                const int x = target.first - 5, y = target.second - 7;
                ASSERT_EQ(source.first, sourceAlong(x, w, e.left, e.center, e.right)) << w << "x" << h;
                ASSERT_EQ(source.second, sourceAlong(y, h, e.top, e.middle, e.bottom)) << w << "x" << h;
            }
        }
    }
}

// The inner area is (20 - 7) * (20 - 5) = 195 pixels, which leaves 205 for the frame. The two
// points checked are its first and last pixel, since right and bottom edges are exclusive.
TEST(FramePieces, WithoutCentreTheMiddleIsLeftAlone) {
    const SkinElement e = element(10, 9, 3, 2, 4, 3);
    const PixelMap pixels = render(framePieces(e, {0, 0, 20, 20}, false));
    EXPECT_EQ(pixels.size(), static_cast<size_t>(20 * 20 - (20 - 7) * (20 - 5)));
    EXPECT_FALSE(pixels.count({3, 2}));
    EXPECT_FALSE(pixels.count({15, 16}));
}

// The offset is a distance in bitmap rows; 27 is three cells of height 9. It must change sourceY
// alone and leave the number, order, size and target of the copies as they were.
TEST(FramePieces, StateOffsetMovesEverySourceRow) {
    SkinElement e = element(10, 9, 3, 2, 4, 3);
    const auto plain = framePieces(e, {0, 0, 25, 17}, true);
    e.stateOffset = 27;
    const auto shifted = framePieces(e, {0, 0, 25, 17}, true);
    ASSERT_EQ(plain.size(), shifted.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        Blit expected = plain[i];
        expected.sourceY += 27;
        EXPECT_EQ(shifted[i], expected);
    }
}

// Two corners of 3 need 6 pixels and only 4 exist, so the space between them is -2 and no edge or
// centre is drawn, even with the centre asked for. The far corners start at 4 - 3 = 1 and overlap
// the near ones, which makes the order of the copies part of the expected result.
TEST(FramePieces, ARectangleSmallerThanTheCornersDrawsOnlyTheCorners) {
    const SkinElement e = element(10, 10, 3, 3, 3, 3);
    const auto pieces = framePieces(e, {0, 0, 4, 4}, true);
    const std::vector<Blit> corners = {
        {0, 0, 3, 3, 0, 0}, {1, 0, 3, 3, 7, 0}, {0, 1, 3, 3, 0, 7}, {1, 1, 3, 3, 7, 7}};
    EXPECT_EQ(pieces, corners);
}

TEST(FramePieces, SideBandEndPiecesSitAtTheEndsOfTheirBands) {
    ConfigTree tree;
    for (auto [key, v] : {std::pair{"width", 12}, {"height", 20}, {"left", 2}, {"right", 3},
                          {"top", 4}, {"bottom", 1}, {"left.top", 5}, {"left.bottom", 6},
                          {"right.top", 2}, {"right.bottom", 3}})
        tree.at(std::string("skin.e.") + key).setInt(v);
    SkinElement e;
    readElementSizes(e, tree, "e", 12, 20);
    // The left band's middle is 20 - 4 - 5 - 6 - 1 = 4 rows and the right band's is 20 - 4 - 2 - 3
    // - 1 = 10. In a rectangle 50 high both bands run from row 4 to row 48.
    const PixelMap pixels = render(framePieces(e, {0, 0, 30, 50}, false));
    // Left band: rows 4..8 from the top piece, rows 43..48 from the bottom piece.
    EXPECT_EQ(pixels.at({0, 4}), std::make_pair(0, 4));
    EXPECT_EQ(pixels.at({1, 8}), std::make_pair(1, 8));
    // The six-row bottom piece starts at 49 - 6 = 43 and reads from source row 4 + 5 + 4 = 13.
    EXPECT_EQ(pixels.at({0, 43}), std::make_pair(0, 4 + 5 + e.leftMiddle));
    EXPECT_EQ(pixels.at({0, 48}), std::make_pair(0, 4 + 5 + e.leftMiddle + 5));
    // The tiled middle piece of the left band repeats between them.
    EXPECT_EQ(pixels.at({0, 9}), std::make_pair(0, 9));
    EXPECT_EQ(pixels.at({0, 9 + e.leftMiddle}), std::make_pair(0, 9));
    // Right band: its bottom piece ends on the bottom margin.
    EXPECT_EQ(pixels.at({27, 46}), std::make_pair(2 + e.center, 4 + 2 + e.rightMiddle));
}

// Sets the slices directly, after the defaults are built, so that three steps are zero or negative
// while the others keep their size of 4. Only the areas tiled with those steps stay empty.
TEST(FramePieces, AZeroStepDrawsNothingInsteadOfLoopingForever) {
    SkinElement e = element(10, 10, 3, 3, 3, 3);
    e.topCenter = 0;
    e.leftMiddle = -2;
    e.center = 0;
    const PixelMap pixels = render(framePieces(e, {0, 0, 40, 40}, true));
    EXPECT_FALSE(pixels.count({10, 0}));
    EXPECT_FALSE(pixels.count({0, 10}));
    EXPECT_TRUE(pixels.count({10, 39}));   // the bottom edge is untouched
}

// A random shape in bitmap coordinates, one state row.
struct Shape {
    int width, height;
    std::vector<bool> opaque;
    // Anything outside the bitmap counts as transparent, so a piece whose source reaches over the
    // edge adds no pixels there. Pixels are stored row by row.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && opaque[y * width + x];
    }
};

// A fixed seed gives the same shape on every run, so a failure can be repeated. About two pixels
// in three are opaque.
Shape randomShape(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Shape s{width, height, std::vector<bool>(static_cast<size_t>(width * height))};
    for (size_t i = 0; i < s.opaque.size(); ++i) s.opaque[i] = random() % 3 != 0;
    return s;
}

// Turns pieces into the set of window pixels they cover: the opaque pixels inside each source
// rectangle, moved by dx and dy. These two are distances from the source position, not target
// coordinates.
std::set<std::pair<int, int>> regionOf(const std::vector<RegionPiece>& pieces, const Shape& shape) {
    std::set<std::pair<int, int>> pixels;
    for (const RegionPiece& p : pieces)
        for (int y = p.source.top; y < p.source.bottom; ++y)
            for (int x = p.source.left; x < p.source.right; ++x)
                if (shape.at(x, y)) pixels.insert({x + p.dx, y + p.dy});
    return pixels;
}

// Holds the outline and the drawing code together in both directions: a frame pixel is in the
// region exactly when its source pixel is opaque, and the region has no pixel outside the frame.
// Changing how one of them tiles without the other fails here.
TEST(WindowRegionPieces, TheOutlineFollowsTheOpaquePixelsOfTheDrawnFrame) {
    const SkinElement e = element(11, 9, 3, 2, 4, 3);
    const Shape shape = randomShape(11, 9, 7);
    // The tiled top band is w - 7 wide with slices of 4, so steps of 3 run through all the
    // remainders 0, 3, 2 and 1, covering whole and cut last tiles.
    for (int w = e.width; w <= 40; w += 3) {
        for (int h = e.height; h <= 30; h += 2) {
            const auto region = regionOf(windowRegionPieces(e, w, h), shape);
            const PixelMap frame = render(framePieces(e, {0, 0, w, h}, false));
            for (auto [target, source] : frame) {
                ASSERT_EQ(region.count(target) == 1, shape.at(source.first, source.second))
                    << w << "x" << h << " at " << target.first << "," << target.second;
            }
            // The loop above looks only at frame pixels; this one catches region pixels that stray
            // into the interior or past the window.
            for (auto pixel : region) ASSERT_TRUE(frame.count(pixel)) << w << "x" << h;
        }
    }
}

// At width 4 the two corners leave no room for a top edge, so no piece may start at source column
// 3, where the edge slices begin. The right corner still moves by the window width less the cell
// width, -6, which puts source column 7 at column 1.
TEST(WindowRegionPieces, ANarrowWindowKeepsItsCornersAtTheirFixedOffsets) {
    const SkinElement e = element(10, 10, 3, 3, 3, 3);
    const auto pieces = windowRegionPieces(e, 4, 10);
    for (const RegionPiece& p : pieces) EXPECT_NE(p.source.left, e.topLeft) << "no top edge";
    const RegionPiece topRight{{7, 0, 10, 3}, 4 - 10, 0};
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), topRight), pieces.end());
}

// The band is 13 - 3 - 3 = 7 wide: one full slice of 4, then one cut to 3. The second piece keeps
// its source start and is shortened on the right, so its source ends at 6 and not 7.
TEST(WindowRegionPieces, TiledEdgesAreCutAtTheEndOfTheirBand) {
    const SkinElement e = element(10, 10, 3, 3, 3, 3);   // centre slices 4 wide
    std::vector<RegionPiece> top;
    for (const RegionPiece& p : windowRegionPieces(e, 13, 10))
        if (p.source.top == 0 && p.source.left == 3) top.push_back(p);
    const std::vector<RegionPiece> expected = {{{3, 0, 7, 3}, 0, 0}, {{3, 0, 6, 3}, 4, 0}};
    EXPECT_EQ(top, expected);
}

// Right and bottom edges are the window size less the margins: 100 - 4 = 96 and 50 - 5 = 45.
TEST(WindowRegionPieces, TransparentBaseIsTheInteriorInsideTheMargins) {
    const SkinElement e = element(10, 10, 3, 2, 4, 5);
    EXPECT_EQ(transparentBaseRect(e, 100, 50), (SkinRect{3, 2, 96, 45}));
}

// A set bit means transparent. A row of 21 pixels needs three bytes, but the stride is 4, so row
// starts must be computed from the stride and not from the width.
TEST(OpaqueRuns, RunsCoverExactlyThePixelsWithoutAMaskBit) {
    const int width = 21, height = 5;
    const size_t stride = 4;
    std::mt19937 random(3);
    std::vector<uint8_t> mask(stride * height);
    for (uint8_t& b : mask) b = static_cast<uint8_t>(random());
    std::set<std::pair<int, int>> covered;
    for (const SkinRect& r : opaqueRuns(mask, stride, width, height)) {
        ASSERT_EQ(r.height(), 1);
        // insert reports false for a pixel that is already there, so this also proves that runs do
        // not overlap.
        for (int x = r.left; x < r.right; ++x) ASSERT_TRUE(covered.insert({x, r.top}).second);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit of its byte: column 10 is bit 0x20 of byte 1.
            const bool transparent = mask[y * stride + x / 8] & (0x80 >> (x % 8));
            EXPECT_EQ(covered.count({x, y}) == 0, transparent) << x << "," << y;
        }
}

// Row 0 is fully transparent and gives no run. Row 1 lies beyond the four mask bytes and must come
// back as one full-width run, without reading past the end of the mask.
TEST(OpaqueRuns, RowsMissingFromTheMaskCountAsOpaque) {
    const std::vector<uint8_t> mask = {0xFF, 0, 0, 0};   // one row of four bytes
    const auto runs = opaqueRuns(mask, 4, 8, 2);
    EXPECT_EQ(runs, (std::vector<SkinRect>{{0, 1, 8, 2}}));
}

// The margins move each window edge inwards: 100 + 3, 200 + 2, 150 - 4 and 260 - 5. Right and
// bottom are exclusive, so (145, 254) is the last client point, and the cases step one pixel over
// each side.
TEST(NonClient, ClientAreaLiesInsideTheMarginsAndOnlyItHitsAsClient) {
    const SkinElement e = element(10, 10, 3, 2, 4, 5);
    const SkinRect window{100, 200, 150, 260};
    EXPECT_EQ(clientInside(window, e), (SkinRect{103, 202, 146, 255}));
    struct Case {
        int x, y;
        bool client;
    } cases[] = {{103, 202, true},  {102, 202, false}, {103, 201, false}, {145, 254, true},
                 {146, 254, false}, {145, 255, false}, {120, 230, true},  {99, 230, false}};
    for (const Case& c : cases)
        EXPECT_EQ(hitsClient(window, e, c.x, c.y), c.client) << c.x << "," << c.y;
}

}  // namespace
}  // namespace selk
