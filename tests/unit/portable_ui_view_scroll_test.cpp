// Scrolling a message view: following new lines at the bottom, staying put when
// scrolled up while lines arrive below and leave above, pages, the ends, a new
// width, bringing a line into sight, and the scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable_ui/message_view/view_scroll.h"
#include "support/view_fixture.h"

namespace selk {
namespace {

class ViewScrollTest : public ::testing::Test {
protected:
    ViewScrollTest() {
        parts.rows.setWidth(1000);
        scroll.setPageRows(10);
    }
    // Lines of one row each at the width of 1000.
    void add(int count) {
        for (int i = 0; i < count; ++i) {
            parts.store.append(u"line " + std::u16string(1, static_cast<char16_t>(u'a' + next++ % 26)), {}, 0);
            scroll.linesChanged(parts.rows, parts.rows.sync());
        }
    }
    uint64_t top() const { return scroll.topRow(parts.rows); }
    uint64_t topLine() const { return scroll.top(parts.rows).line; }

    testing::ViewParts parts;
    ViewScroll scroll;
    int next = 0;
};

TEST_F(ViewScrollTest, FollowsAtTheBottom) {
    add(3);
    EXPECT_TRUE(scroll.following());
    EXPECT_EQ(top(), 0u);   // fewer rows than a page: from the top
    add(20);
    EXPECT_EQ(top(), 13u);
    EXPECT_EQ(scroll.linesBelow(), 0u);
}

TEST_F(ViewScrollTest, ScrolledUpStaysOnItsLinesWhileLinesArrive) {
    add(50);
    scroll.scrollBy(parts.rows, -5);
    EXPECT_FALSE(scroll.following());
    EXPECT_EQ(top(), 35u);
    add(30);
    EXPECT_EQ(top(), 35u);
    EXPECT_EQ(topLine(), 35u);
    EXPECT_EQ(scroll.linesBelow(), 30u);
    // Back at the bottom by scrolling down to it: following again, nothing below.
    scroll.scrollBy(parts.rows, 1000);
    EXPECT_TRUE(scroll.following());
    EXPECT_EQ(scroll.linesBelow(), 0u);
    add(1);
    EXPECT_EQ(top(), 71u);
}

TEST_F(ViewScrollTest, LinesLeavingAboveMoveNothingInSight) {
    parts.store.setLimit(40);
    add(40);
    scroll.scrollBy(parts.rows, -10);   // lines 20-29 in sight
    EXPECT_EQ(topLine(), 20u);
    add(15);                            // lines 0-14 leave
    EXPECT_EQ(topLine(), 20u);
    EXPECT_EQ(top(), 5u);               // the same line, now the 6th row kept
    add(10);                            // the top line itself leaves: the first line kept
    EXPECT_EQ(topLine(), 25u);
    EXPECT_EQ(top(), 0u);
    EXPECT_FALSE(scroll.following());
}

TEST_F(ViewScrollTest, PagesAndEnds) {
    add(100);
    struct Step {
        const char* description;
        void (*act)(ViewScroll&, const MessageViewRows&);
        uint64_t top;
        bool following;
    } steps[] = {
        {"page up keeps one row in sight", [](ViewScroll& s, const MessageViewRows& r) { s.pageUp(r); }, 81, false},
        {"and again", [](ViewScroll& s, const MessageViewRows& r) { s.pageUp(r); }, 72, false},
        {"page down", [](ViewScroll& s, const MessageViewRows& r) { s.pageDown(r); }, 81, false},
        {"page down to the bottom follows", [](ViewScroll& s, const MessageViewRows& r) { s.pageDown(r); }, 90, true},
        {"Ctrl+Home", [](ViewScroll& s, const MessageViewRows& r) { s.toTop(r); }, 0, false},
        {"page up at the top stays", [](ViewScroll& s, const MessageViewRows& r) { s.pageUp(r); }, 0, false},
        {"a row down", [](ViewScroll& s, const MessageViewRows& r) { s.scrollBy(r, 1); }, 1, false},
        {"Ctrl+End", [](ViewScroll& s, const MessageViewRows&) { s.toBottom(); }, 90, true},
        {"the thumb dragged", [](ViewScroll& s, const MessageViewRows& r) { s.scrollToRow(r, 42); }, 42, false},
        {"the thumb dragged past the end", [](ViewScroll& s, const MessageViewRows& r) { s.scrollToRow(r, 500); }, 90,
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.description);
        step.act(scroll, parts.rows);
        EXPECT_EQ(top(), step.top);
        EXPECT_EQ(scroll.following(), step.following);
    }
}

TEST_F(ViewScrollTest, EverythingInOnePageAlwaysFollows) {
    add(5);
    scroll.scrollBy(parts.rows, -3);
    EXPECT_TRUE(scroll.following());
    scroll.toTop(parts.rows);
    EXPECT_TRUE(scroll.following());
    EXPECT_EQ(top(), 0u);
}

TEST_F(ViewScrollTest, ANewWidthKeepsTheTopLine) {
    parts.store.append(std::u16string(50, u'x'), {}, 0);   // 5 rows at the width of 100
    add(60);
    scroll.scrollToRow(parts.rows, 30);
    EXPECT_EQ(topLine(), 30u);
    parts.rows.setWidth(100);
    scroll.widthChanged(parts.rows);
    EXPECT_EQ(topLine(), 30u);
    EXPECT_EQ(top(), 34u);
    // A width that puts the top line at the bottom follows.
    scroll.scrollToRow(parts.rows, 55);
    parts.rows.setWidth(1000);
    scroll.widthChanged(parts.rows);
    EXPECT_TRUE(scroll.following());
}

TEST_F(ViewScrollTest, ShowingALineMovesAsLittleAsItTakes) {
    add(100);
    scroll.toTop(parts.rows);
    scroll.showLine(parts.rows, 5);     // in sight already
    EXPECT_EQ(top(), 0u);
    scroll.showLine(parts.rows, 30);    // below: it becomes the last row
    EXPECT_EQ(top(), 21u);
    scroll.showLine(parts.rows, 3);     // above: it becomes the first
    EXPECT_EQ(top(), 3u);
    scroll.showLine(parts.rows, 99);    // the last line: at the bottom
    EXPECT_TRUE(scroll.following());
    scroll.showRow(parts.rows, 50);
    EXPECT_EQ(top(), 50u);
}

TEST_F(ViewScrollTest, ScrollBar) {
    ScrollBarState empty = scroll.scrollBar(parts.rows);
    EXPECT_EQ(std::tie(empty.maximum, empty.page, empty.position), std::make_tuple(0, 10, 0));
    add(100);
    scroll.scrollToRow(parts.rows, 25);
    ScrollBarState bar = scroll.scrollBar(parts.rows);
    EXPECT_EQ(std::tie(bar.maximum, bar.page, bar.position), std::make_tuple(99, 10, 25));
    EXPECT_EQ(scroll.rowOfBarPosition(parts.rows, bar.position), 25u);
    scroll.toBottom();
    EXPECT_EQ(scroll.scrollBar(parts.rows).position, 90);
}

}  // namespace
}  // namespace selk
