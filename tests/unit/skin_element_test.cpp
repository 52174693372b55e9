// Cell and slice sizes of an element, and where states and icons sit in a bitmap.
#include <gtest/gtest.h>

#include "skin/skin_element.h"

namespace selk {
namespace {

// Stores values as text, so that a test can also set a key that is present but empty.
void setSizes(ConfigTree& tree, std::initializer_list<std::pair<const char*, const char*>> keys) {
    for (auto [key, value] : keys) tree.at(std::string("skin.TabItem.") + key).setValue(value);
}

// A missing width or height takes the bitmap's size, and missing margins are 0, so every middle
// slice spans the full length.
TEST(ReadElementSizes, WithoutKeysOneCellIsTheWholeBitmap) {
    SkinElement e;
    readElementSizes(e, ConfigTree{}, "TabItem", 60, 90);
    EXPECT_EQ(e.width, 60);
    EXPECT_EQ(e.height, 90);
    EXPECT_EQ(e.center, 60);
    EXPECT_EQ(e.middle, 90);
    EXPECT_EQ(e.topCenter, 60);
    EXPECT_EQ(e.bottomCenter, 60);
    EXPECT_EQ(e.leftMiddle, 90);
    EXPECT_EQ(e.rightMiddle, 90);
    EXPECT_EQ(e.bitmapWidth, 60u);
    EXPECT_EQ(e.bitmapHeight, 90u);
}

// Width, height and margins must be read before the slices that depend on them. Here center is 20
// - 4 - 6 = 10 and middle is 18 - 1 - 2 = 15. The top and bottom bands take their end pieces from
// the left and right margins.
TEST(ReadElementSizes, EachDefaultIsBuiltFromTheSizesReadBeforeIt) {
    ConfigTree tree;
    setSizes(tree, {{"width", "20"}, {"height", "18"}, {"left", "4"}, {"right", "6"},
                                   {"top", "1"}, {"bottom", "2"}});
    SkinElement e;
    readElementSizes(e, tree, "tabitem", 60, 90);   // names match in any letter case
    EXPECT_EQ(e.center, 10);
    EXPECT_EQ(e.middle, 15);
    EXPECT_EQ(e.topLeft, 4);
    EXPECT_EQ(e.topRight, 6);
    EXPECT_EQ(e.topCenter, 10);
    EXPECT_EQ(e.bottomLeft, 4);
    EXPECT_EQ(e.bottomRight, 6);
    EXPECT_EQ(e.bottomCenter, 10);
    // Side bands differ from the top and bottom ones: their end pieces default to 0, so the middle
    // piece fills the whole 15 rows between the margins.
    EXPECT_EQ(e.leftTop, 0);
    EXPECT_EQ(e.leftMiddle, 15);
    EXPECT_EQ(e.rightMiddle, 15);
}

// The center and middle keys set only the inner tile. The band middles are still computed from the
// cell size, giving 12 and 15 columns and 8 and 10 rows.
TEST(ReadElementSizes, BandSlicesFollowTheirOwnKeys) {
    ConfigTree tree;
    setSizes(tree, {{"width", "20"}, {"height", "18"}, {"left", "4"}, {"right", "6"},
                                   {"top", "1"}, {"bottom", "2"}, {"top.left", "2"},
                                   {"bottom.right", "1"}, {"left.top", "3"}, {"left.bottom", "4"},
                                   {"right.top", "5"}, {"center", "7"}, {"middle", "9"}});
    SkinElement e;
    readElementSizes(e, tree, "TabItem", 60, 90);
    EXPECT_EQ(e.center, 7);
    EXPECT_EQ(e.middle, 9);
    EXPECT_EQ(e.topCenter, 20 - 2 - 6);
    EXPECT_EQ(e.bottomCenter, 20 - 4 - 1);
    EXPECT_EQ(e.leftMiddle, 18 - 1 - 3 - 4 - 2);
    EXPECT_EQ(e.rightMiddle, 18 - 1 - 5 - 0 - 2);
}

// An empty width reads as 0 and does not fall back to the bitmap's 60. The center then becomes 0 -
// 3 - 0 = -3 and is kept negative, so code that tiles with these sizes must cope with steps below
// 1.
TEST(ReadElementSizes, AnEmptyKeyCountsAsPresentAndReadsZero) {
    ConfigTree tree;
    setSizes(tree, {{"width", ""}, {"left", "3"}});
    SkinElement e;
    readElementSizes(e, tree, "TabItem", 60, 90);
    EXPECT_EQ(e.width, 0);
    EXPECT_EQ(e.center, -3);
}

// States run down a column before moving right: the column is state / 5 and the row is state % 5,
// each multiplied by the cell size.
TEST(StateCells, MenuAndTabStatesSitInAGridOfFiveRows) {
    SkinElement tab;
    tab.width = 20;
    tab.height = 18;
    // State 7, hover over the active tab: column 1, row 2.
    EXPECT_EQ(gridStateOrigin(tab, 7), (SkinPoint{20, 36}));
    EXPECT_EQ(gridStateOrigin(tab, 0), (SkinPoint{0, 0}));
    // 14 / 5 = 2 and 14 % 5 = 4, hence 2 * 20 and 4 * 18.
    EXPECT_EQ(gridStateOrigin(tab, 14), (SkinPoint{40, 72}));
}

// The second argument is the icon's side in pixels. Icon 33 is in column 33 % 16 = 1 and row 33 /
// 16 = 2, so doubling the side doubles both coordinates. Icons 15 and 16 check the step from the
// end of one row to the start of the next.
TEST(IconCells, IndexRunsSixteenToARow) {
    EXPECT_EQ(iconCellOrigin(33, 16), (SkinPoint{16, 32}));
    EXPECT_EQ(iconCellOrigin(33, 32), (SkinPoint{32, 64}));
    EXPECT_EQ(iconCellOrigin(15, 16), (SkinPoint{240, 0}));
    EXPECT_EQ(iconCellOrigin(16, 16), (SkinPoint{0, 16}));
}

}  // namespace
}  // namespace selk
