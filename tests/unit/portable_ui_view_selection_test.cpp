// Selecting in a message view: points to lines and offsets, the selection across
// lines with Shift+click, the text it copies, and the address under a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable_ui/message_view/view_selection.h"
#include "support/view_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

class ViewSelectionTest : public ::testing::Test {
protected:
    ViewSelectionTest() {
        parts.rows.setWidth(80);
        // Rows of 10 pixels: 0 "hello " 1 "world" | 2 "abc " 3 "defgh" | 4 "привет" | 5 "e" + acute + "x".
        parts.add({"hello world", "abc defgh", "привет", "e\xCC\x81x"});
    }
    Hit at(int x, int y, uint64_t topRow = 0) { return hitTest(parts.rows, {topRow, 10}, x, y); }

    testing::ViewParts parts;
};

TEST_F(ViewSelectionTest, PointsToLinesAndOffsets) {
    struct Case {
        const char* description;
        uint64_t topRow;
        int x, y;
        TextPoint point;
        bool onText;
    } cases[] = {
        {"the left half of a character: before it", 0, 3, 5, {0, 0}, true},
        {"its right half: after it", 0, 6, 5, {0, 1}, true},
        {"over a space", 0, 53, 5, {0, 6}, true},
        {"beside the row's end: its end", 0, 99, 5, {0, 6}, false},
        {"left of the view: the row's start", 0, -5, 15, {0, 6}, false},
        {"the second row of a wrapped line", 0, 12, 35, {1, 5}, true},
        {"beside the first row of a wrapped line", 0, 70, 25, {1, 4}, false},
        {"Cyrillic", 0, 31, 45, {2, 3}, true},
        {"never between a letter and its mark", 0, 9, 55, {3, 2}, true},
        {"below the last row: the end", 0, 10, 500, {3, 3}, false},
        {"above the first row: the start", 0, 10, -3, {0, 0}, false},
        {"above the view when scrolled: the row above", 2, 10, -3, {0, 7}, true},
        {"scrolled", 2, 12, 15, {1, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Hit hit = at(c.x, c.y, c.topRow);
        EXPECT_EQ(hit.point, c.point);
        EXPECT_EQ(hit.onText, c.onText);
    }
}

TEST_F(ViewSelectionTest, PointOfAPlaceIsWhereAHitFindsIt) {
    for (TextPoint place : {TextPoint{0, 0}, TextPoint{0, 7}, TextPoint{1, 2}, TextPoint{1, 6}, TextPoint{2, 4}}) {
        SCOPED_TRACE(std::to_string(place.line) + ":" + std::to_string(place.offset));
        std::optional<RowPoint> point = pointOf(parts.rows, {0, 10}, place);
        ASSERT_TRUE(point);
        EXPECT_EQ(at(point->x, static_cast<int>(point->y) + 5).point, place);
    }
    EXPECT_FALSE(pointOf(parts.rows, {0, 10}, {9, 0}));
}

TEST_F(ViewSelectionTest, SelectionAcrossLinesCopiesWithLineBreaks) {
    struct Case {
        const char* description;
        TextPoint press;
        TextPoint drag;
        const char* copied;
    } cases[] = {
        {"inside one line", {0, 2}, {0, 8}, "llo wo"},
        {"backwards", {0, 8}, {0, 2}, "llo wo"},
        {"across three lines", {0, 6}, {2, 3}, "world\r\nabc defgh\r\nпри"},
        {"to the start of a line takes the break", {1, 4}, {2, 0}, "defgh\r\n"},
        {"a click selects nothing", {1, 3}, {1, 3}, ""},
        {"whole lines", {0, 0}, {3, 3}, "hello world\r\nabc defgh\r\nпривет\r\ne\xCC\x81x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ViewSelection selection;
        selection.press(c.press, false);
        selection.drag(c.drag);
        EXPECT_EQ(utf16ToUtf8(selectedText(parts.rows, selection)), c.copied);
    }
}

TEST_F(ViewSelectionTest, ShiftClickExtendsFromTheAnchor) {
    ViewSelection selection;
    selection.press({0, 6}, false);
    selection.press({1, 3}, true);
    EXPECT_EQ(utf16ToUtf8(selectedText(parts.rows, selection)), "world\r\nabc");
    selection.press({0, 0}, true);
    EXPECT_EQ(utf16ToUtf8(selectedText(parts.rows, selection)), "hello ");
    selection.press({2, 1}, false);
    EXPECT_TRUE(selection.empty());
}

TEST_F(ViewSelectionTest, SelectedPartOfEachLine) {
    ViewSelection selection;
    selection.select({2, 4}, {0, 3});
    EXPECT_EQ(selection.inLine(0, 11), (std::pair<size_t, size_t>{3, 11}));
    EXPECT_EQ(selection.inLine(1, 9), (std::pair<size_t, size_t>{0, 9}));
    EXPECT_EQ(selection.inLine(2, 6), (std::pair<size_t, size_t>{0, 4}));
    EXPECT_EQ(selection.inLine(3, 3), (std::pair<size_t, size_t>{0, 0}));
}

TEST_F(ViewSelectionTest, LinesThatLeaveTakeTheirPartOfTheSelection) {
    struct Case {
        const char* description;
        TextPoint from, to;
        uint64_t first;
        bool empty;
        TextPoint keptFrom;
    } cases[] = {
        {"wholly kept", {1, 2}, {2, 1}, 1, false, {1, 2}},
        {"its start left", {0, 5}, {2, 1}, 1, false, {1, 0}},
        {"its start left, selected backwards", {2, 1}, {0, 5}, 1, false, {1, 0}},
        {"wholly left", {0, 1}, {1, 4}, 2, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ViewSelection selection;
        selection.select(c.from, c.to);
        selection.keepWithin(c.first, 4);
        EXPECT_EQ(selection.empty(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(selection.range().first, c.keptFrom);
        }
    }
}

TEST(ViewSelectionAddress, AddressUnderAPoint) {
    struct Case {
        const char* description;
        const char* line;
        uint32_t offset;
        std::optional<std::string> address;
    } cases[] = {
        {"a web address", "see http://example.org/a?b=1 now", 10, "http://example.org/a?b=1"},
        {"https at its first letter", "https://example.org", 0, "https://example.org"},
        {"a mail address", "write to bob@example.org", 12, "mailto:bob@example.org"},
        {"mailto as it is", "mailto:bob@example.org", 3, "mailto:bob@example.org"},
        {"a bare host", "at example.org today", 5, "http://example.org"},
        {"another scheme opens nothing", "file:///etc/passwd", 4, std::nullopt},
        {"a script opens nothing", "javascript:alert(1)", 4, std::nullopt},
        {"a word that is no address", "hello world", 2, std::nullopt},
        {"a space", "a http://x.org", 1, std::nullopt},
        {"past the text", "http://x.org", 12, std::nullopt},
        {"Cyrillic text around it", "ссылка: https://пример.рф/путь ок", 12, "https://пример.рф/путь"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        testing::ViewParts parts;
        parts.rows.setWidth(1000);
        parts.add(c.line);
        EXPECT_EQ(addressAt(parts.rows, {0, c.offset}), c.address);
    }
}

}  // namespace
}  // namespace selk
