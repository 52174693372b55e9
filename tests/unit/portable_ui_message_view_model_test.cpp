// The message view's model as the view window drives it: lines arriving, what to
// paint in an update rectangle, the mouse selecting and copying, the address under
// the pointer, WM_GETTEXT's text, find, and new sizes and fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable_ui/message_view/message_view_model.h"
#include "support/view_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

using testing::fixedAdvance;
using testing::plainPresentation;

// A painted segment, as the test compares it.
struct Seen {
    size_t begin, end;
    int x, width;
    uint32_t color;
    bool bold, selected;
    friend bool operator==(const Seen&, const Seen&) = default;
};

class MessageViewModelTest : public ::testing::Test {
protected:
    MessageViewModelTest() {
        model.setFont(10);
        model.setPresentation(plainPresentation());
        model.resize(100, 50);   // 5 rows of 100 pixels
    }
    ViewUpdate add(std::string_view text, int kind = 0, std::vector<StyleChange> styles = {}) {
        store.append(utf8ToUtf16(text), {2026, 12, 22, 2, 9, 5, 7, 0}, kind, styles);
        return model.linesChanged();
    }
    void addLines(int count) {
        for (int i = 0; i < count; ++i) add("line " + std::to_string(i));
    }
    // Each painted row as "y line:row text".
    std::vector<std::string> painted(int top, int bottom) {
        std::vector<std::string> rows;
        model.paintRows(top, bottom, [&](const PaintRow& row) {
            std::u16string_view text(row.line->shown.text);
            rows.push_back(std::to_string(row.y) + " " + std::to_string(row.lineNumber) + ":" +
                           std::to_string(row.row) + " " + utf16ToUtf8(text.substr(row.begin, row.end - row.begin)));
        });
        return rows;
    }

    MessageStore store;
    int fills = 0;
    MessageViewModel model{store, [this](char16_t first, bool bold, std::span<int16_t, 256> out) {
                               ++fills;
                               for (size_t k = 0; k < out.size(); ++k)
                                   out[k] = static_cast<int16_t>(fixedAdvance(static_cast<char16_t>(first + k), bold));
                           }};
};

TEST_F(MessageViewModelTest, ArrivingLinesAreFollowedAtTheBottomAndCountedWhenScrolledUp) {
    EXPECT_TRUE(add("one").rowsMoved);
    addLines(9);
    EXPECT_EQ(painted(0, 50), (std::vector<std::string>{"0 5:0 line 4", "10 6:0 line 5", "20 7:0 line 6",
                                                        "30 8:0 line 7", "40 9:0 line 8"}));
    model.scrollLines(-3);
    ViewUpdate below = add("new one");
    EXPECT_FALSE(below.rowsMoved);        // nothing in sight moved
    EXPECT_TRUE(below.scrollBarChanged);  // but the bar shows it came
    EXPECT_EQ(model.linesBelow(), 1u);
    EXPECT_EQ(painted(0, 10), (std::vector<std::string>{"0 2:0 line 1"}));
    model.toBottom();
    EXPECT_EQ(painted(40, 50), (std::vector<std::string>{"40 10:0 new one"}));
}

TEST_F(MessageViewModelTest, PaintsOnlyTheRowsOfTheUpdateRectangle) {
    add("hello wide world");   // "hello wide " | "world"
    add("x");
    EXPECT_EQ(painted(0, 50), (std::vector<std::string>{"0 0:0 hello wide ", "10 0:1 world", "20 1:0 x"}));
    EXPECT_EQ(painted(12, 18), (std::vector<std::string>{"10 0:1 world"}));
    EXPECT_EQ(painted(9, 21), (std::vector<std::string>{"0 0:0 hello wide ", "10 0:1 world", "20 1:0 x"}));
    EXPECT_TRUE(painted(30, 50).empty());
}

TEST_F(MessageViewModelTest, SegmentsCarryLooksPositionsAndTheSelection) {
    ViewPresentation p = plainPresentation();
    p.timestamp = true;
    p.timestampFormat = "%H";
    p.colorCodes = true;
    model.setPresentation(p);
    add("ab cd", 1, {{3, {4, kNoColor, true, false, false}}});   // "09 ab " plain, "cd" red and bold
    model.mouseDown(20, 5, false);   // after "09", over to after "c"
    model.mouseMove(60, 5);
    std::vector<Seen> seen;
    model.paintRows(0, 10, [&](const PaintRow& row) {
        for (const PaintSegment& s : row.segments) seen.push_back({s.begin, s.end, s.x, s.width, s.color, s.bold, s.selected});
    });
    const uint32_t red = kStandardColors[4];
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {0, 2, 0, 20, 0x18, false, false},      // "09"
                        {2, 3, 20, 5, 0x18, false, true},       // " "
                        {3, 6, 25, 25, 0x11, false, true},      // "ab "
                        {6, 7, 50, 12, red, true, true},        // "c", bold
                        {7, 8, 62, 12, red, true, false},       // "d"
                    }));
}

TEST_F(MessageViewModelTest, DraggingSelectsAndReleaseCopies) {
    model.resize(200, 50);
    add("hello world");
    add("second line");
    model.mouseDown(20, 5, false);
    model.mouseMove(30, 15);
    EXPECT_EQ(utf16ToUtf8(model.mouseUp()), "llo world\r\nsec");
    EXPECT_FALSE(model.dragging());
    // A click copies nothing; a Shift+click after it copies from the click.
    model.mouseDown(10, 5, false);
    EXPECT_EQ(model.mouseUp(), u"");
    model.mouseDown(40, 15, true);
    EXPECT_EQ(utf16ToUtf8(model.mouseUp()), "ello world\r\nseco");
    // A release without a press copies nothing.
    EXPECT_EQ(model.mouseUp(), u"");
}

TEST_F(MessageViewModelTest, DraggingBelowTheViewScrollsOn) {
    addLines(20);
    model.toTop();
    model.mouseDown(0, 5, false);
    for (int i = 0; i < 4; ++i) model.mouseMove(30, 80);
    EXPECT_EQ(model.topRow(), 4u);
    // Up to the row at the bottom edge, what the user sees.
    EXPECT_EQ(utf16ToUtf8(model.mouseUp()),
              "line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline");
}

TEST_F(MessageViewModelTest, AddressUnderThePointer) {
    add("go https://example.org now");   // rows "go ", "https://ex", "ample.org ", "now"
    add("plain words");
    EXPECT_EQ(model.addressAt(5, 5), std::nullopt);     // "go"
    EXPECT_EQ(model.addressAt(12, 15), "https://example.org");
    EXPECT_EQ(model.addressAt(12, 25), "https://example.org");   // its second row opens it whole
    EXPECT_EQ(model.addressAt(95, 5), std::nullopt);    // beside the row
    EXPECT_EQ(model.addressAt(15, 35), std::nullopt);   // "now"
    EXPECT_EQ(model.addressAt(15, 45), std::nullopt);   // "plain"
    model.resize(1000, 50);
    EXPECT_EQ(model.addressAt(15, 25), std::nullopt);   // below the text
}

TEST_F(MessageViewModelTest, TextIsEveryLineAsShown) {
    EXPECT_EQ(model.text(), u"");
    ViewPresentation p = plainPresentation();
    p.timestamp = true;
    p.timestampFormat = "[%H:%M]";
    model.setPresentation(p);
    add("first");
    add("второй");
    EXPECT_EQ(utf16ToUtf8(model.text()), "[09:05] first\r\n[09:05] второй");
}

TEST_F(MessageViewModelTest, FindScrollsTheMatchIntoSightAndMarksIt) {
    add("needle in the oldest line");
    addLines(30);
    ASSERT_TRUE(model.following());
    std::optional<FindMatch> match = model.find(u"NEEDLE", FindDirection::kUp);
    ASSERT_TRUE(match);
    EXPECT_EQ(*match, (FindMatch{0, 0, 6, false}));
    EXPECT_EQ(model.topRow(), 0u);
    EXPECT_EQ(model.selection().range(), (std::pair<TextPoint, TextPoint>{{0, 0}, {0, 6}}));
    // Next goes around to the only match again.
    EXPECT_TRUE(model.find(u"needle", FindDirection::kUp)->wrapped);
    model.endFind();
    EXPECT_TRUE(model.selection().empty());
    EXPECT_EQ(model.find(u"line 29", FindDirection::kDown), (FindMatch{30, 0, 7, false}));
    EXPECT_TRUE(model.following());
}

TEST_F(MessageViewModelTest, FindInALongLineShowsTheRowOfTheMatch) {
    std::string tall;
    for (int i = 0; i < 30; ++i) tall += "word" + std::to_string(i) + " ";   // more rows than a page
    add(tall);
    addLines(10);
    std::optional<FindMatch> match = model.find(u"word27", FindDirection::kUp);
    ASSERT_TRUE(match);
    std::optional<RowPoint> at = pointOf(model.rows(), {model.topRow(), 10}, {0, match->begin});
    ASSERT_TRUE(at);
    EXPECT_GE(at->y, 0);
    EXPECT_LT(at->y, 50);
    EXPECT_FALSE(model.following());
}

TEST_F(MessageViewModelTest, NewSizeAndFontWrapAgain) {
    add("hello wide world");
    EXPECT_EQ(model.scrollBar().maximum, 1);   // two rows
    model.resize(300, 50);
    EXPECT_EQ(model.scrollBar().maximum, 0);
    EXPECT_EQ(painted(0, 10), (std::vector<std::string>{"0 0:0 hello wide world"}));
    const int before = fills;
    model.setFont(20);
    EXPECT_GT(fills, before);   // the new font's advances were asked for
    EXPECT_EQ(model.pageRows(), 2);
    EXPECT_EQ(painted(0, 50), (std::vector<std::string>{"0 0:0 hello wide world"}));
}

TEST_F(MessageViewModelTest, AdvancesAreAskedForOncePerBlockAndFace) {
    add("hello привет");
    add("again hello привет, more");
    model.resize(50, 50);
    add("и ещё");
    // Latin and Cyrillic in the regular face: two blocks, however often measured.
    EXPECT_EQ(fills, 2);
}

TEST_F(MessageViewModelTest, LinesLeavingAtTheLimitWithTheViewScrolledUp) {
    store.setLimit(20);
    addLines(20);
    model.toTop();
    ViewUpdate update = add("one more");   // the top line leaves
    EXPECT_TRUE(update.rowsMoved);
    EXPECT_EQ(painted(0, 10), (std::vector<std::string>{"0 1:0 line 1"}));
    update = add("and another");           // the top line leaves again
    EXPECT_TRUE(update.rowsMoved);
    model.scrollLines(5);
    EXPECT_FALSE(add("below").rowsMoved);  // the lines in sight stay
}

// The store may be written without the model being told (a redraw lowers the
// limit, then appends): whatever is asked next never reads a line that left.
TEST_F(MessageViewModelTest, LinesThatLeftUntoldAreNeverRead) {
    addLines(30);
    model.toTop();
    model.mouseDown(5, 5, false);
    model.mouseMove(30, 25);
    store.setLimit(3);
    EXPECT_EQ(painted(0, 50), (std::vector<std::string>{"0 27:0 line 27", "10 28:0 line 28", "20 29:0 line 29"}));
    EXPECT_EQ(model.mouseUp(), u"");   // the selection was in lines that left
    EXPECT_EQ(model.scrollBar().maximum, 2);
    store.setLimit(1);
    EXPECT_EQ(model.hitAt(0, 0).point, (TextPoint{29, 0}));
    store.setLimit(1);
    EXPECT_EQ(model.find(u"line 2", FindDirection::kUp), (FindMatch{29, 0, 6, false}));
}

}  // namespace
}  // namespace selk
