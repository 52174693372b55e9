// Menu arithmetic: entry widths, bar rows, popup columns, state cells, hit search.
#include <gtest/gtest.h>

#include "portable_ui/menu/menu_layout.h"

namespace selk {
namespace {

TEST(MenuLayoutTest, EntryWidthTakesSlicesIconColumnAndTwoPixels) {
    SkinElement e;
    e.left = 3;
    e.right = 5;
    EXPECT_EQ(menuEntryWidth(40, e, false), 50);
    EXPECT_EQ(menuEntryWidth(40, e, true), 66);
}

TEST(MenuLayoutTest, BarWrapsBeforeAnEntryThatPassesTheEdge) {
    const int widths[] = {30, 30, 30, 80};
    std::vector<SkinRect> rects;
    // 2 + 30 + 1 + 30 + 1 = 64: the third entry ends at 94 > 90, so a new row.
    int height = layoutBar(widths, 20, {2, 3, 2, 4}, 90, 5, 1, rects);
    const SkinRect expected[] = {{2, 3, 32, 23}, {33, 3, 63, 23}, {2, 28, 32, 48}, {2, 53, 82, 73}};
    ASSERT_EQ(rects.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rects[i], expected[i]) << i;
    EXPECT_EQ(height, 20 + 3 + 4 + 2 * 25);
    // An entry wider than the bar still opens a row of its own before itself.
    const int wide[] = {200};
    EXPECT_EQ(layoutBar(wide, 20, {2, 3, 2, 4}, 90, 5, 1, rects), 20 + 7 + 25);
    EXPECT_EQ(rects[0], (SkinRect{2, 28, 202, 48}));
    EXPECT_EQ(layoutBar({}, 20, {2, 3, 2, 4}, 90, 5, 1, rects), 27);
}

// Rows 10 high with gaps of 5 and margins of 2 above and 4 below: one row makes a
// bar 16 high, three rows 46.
TEST(MenuLayoutTest, ABarTallerThanAllowedShowsTheRowsOfTheKeptEntry) {
    struct Case {
        const char* what;
        int rows, maxHeight, keep, firstRowBefore;
        int height, firstRow, keptTop;   // keptTop: the kept entry's top afterwards
    };
    const Case cases[] = {
        {"all fit", 4, 200, 7, 2, 16 + 3 * 15, 0, 2 + 3 * 15},
        {"one row when none fits", 4, 5, 7, 0, 16, 3, 2},
        {"kept below: its row becomes the last", 6, 46, 9, 0, 46, 2, 2 + 2 * 15},
        {"kept above: its row becomes the first", 6, 46, 2, 4, 46, 1, 2},
        {"kept already shown: nothing moves", 6, 50, 6, 2, 46, 2, 2 + 15},
        {"no kept entry: firstRow held within the rows", 6, 46, -1, 9, 46, 3, 0},
    };
    for (const Case& c : cases) {
        // Two entries a row, each 20 wide.
        std::vector<int> widths(static_cast<size_t>(c.rows) * 2, 20);
        std::vector<SkinRect> rects;
        const MenuMargins margins{2, 2, 2, 4};
        const int full = layoutBar(widths, 10, margins, 2 + 20 + 1 + 20 + 2, 5, 1, rects);
        ASSERT_EQ(full, 16 + (c.rows - 1) * 15) << c.what;
        int firstRow = c.firstRowBefore;
        EXPECT_EQ(showBarRows(rects, full, 10, margins, 5, c.maxHeight, c.keep, firstRow), c.height) << c.what;
        EXPECT_EQ(firstRow, c.firstRow) << c.what;
        if (c.keep >= 0) {
            EXPECT_EQ(rects[static_cast<size_t>(c.keep)].top, c.keptTop) << c.what;
        }
        // Every row moved alike: the rows shown lie inside the bar, the others wholly outside.
        for (const SkinRect& r : rects) {
            const bool inside = r.top >= 0 && r.bottom <= c.height;
            const bool outside = r.bottom <= 0 || r.top >= c.height;
            EXPECT_TRUE(inside != outside) << c.what << " " << r.top;
        }
    }
}

TEST(MenuLayoutTest, PopupStacksEntriesAsWideAsTheWidest) {
    const int widths[] = {40, 70, 10};
    std::vector<SkinRect> rects;
    SkinRect size = layoutPopup(widths, 18, {4, 5, 6, 7}, rects);
    EXPECT_EQ(size, (SkinRect{0, 0, 80, 5 + 54 + 7}));
    EXPECT_EQ(rects[2], (SkinRect{4, 41, 74, 59}));
}

TEST(MenuLayoutTest, StatesAndHits) {
    EXPECT_EQ(menuEntryState(0, false, false), 0);
    EXPECT_EQ(menuEntryState(kEntryHovered, false, false), 1);
    EXPECT_EQ(menuEntryState(kEntryHovered | kEntryOpen, false, false), 3);
    EXPECT_EQ(menuEntryState(kEntryOpen, true, false), 7);
    EXPECT_EQ(menuEntryState(kEntryHovered, true, true), 11);
    EXPECT_EQ(menuEntryState(0, false, true), 10);
    const SkinRect rects[] = {{0, 0, 10, 10}, {10, 0, 20, 10}};
    EXPECT_EQ(menuEntryAt(rects, 10, 0), 1);
    EXPECT_EQ(menuEntryAt(rects, 9, 9), 0);
    EXPECT_EQ(menuEntryAt(rects, 20, 5), -1);
}

}  // namespace
}  // namespace selk
