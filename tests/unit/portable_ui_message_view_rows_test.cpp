// The rows of a view over its store, against a plain count of every line's rows:
// totals, the line and row at any row number, the first row of any line, while
// lines arrive, leave at the scrollback limit, and the width, font or presentation
// change.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "portable_ui/message_view/line_wrap.h"
#include "support/view_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

using testing::ViewParts;

// Every row's place, worked out line by line from scratch.
std::vector<RowPlace> plainRows(ViewParts& parts) {
    std::vector<RowPlace> places;
    ViewLineBuilder builder;
    // The presentation is taken from the parts' own builder, so this count follows what the view
    // shows now; a default one would disagree once the stamped case sets a time stamp.
    builder.setPresentation(parts.builder.presentation());
    AdvanceTable advances(testing::fixedAdvances());
    ViewLine line;
    std::vector<uint16_t> starts;
    for (uint64_t n = parts.store.firstNumber(); n < parts.store.endNumber(); ++n) {
        builder.build(parts.store.byNumber(n), line);
        wrapLine(line, parts.rows.width(), advances, starts);
        // starts holds the breaks after the first row, so a line has starts.size() + 1 rows: two
        // breaks give rows 0, 1 and 2, and an unbroken line still gives row 0.
        for (uint32_t r = 0; r <= starts.size(); ++r) places.push_back({n, r});
    }
    return places;
}

// Checks the mapping both ways, from row number to place and from place back to row number. The
// ASSERT macros return from this function only, so it must stay void, and a wrong total ends it
// before any row is compared.
void expectAgrees(ViewParts& parts) {
    std::vector<RowPlace> places = plainRows(parts);
    ASSERT_EQ(parts.rows.totalRows(), places.size());
    ASSERT_EQ(parts.rows.firstLine(), parts.store.firstNumber());
    ASSERT_EQ(parts.rows.endLine(), parts.store.endNumber());
    for (size_t row = 0; row < places.size(); ++row) {
        ASSERT_EQ(parts.rows.placeOfRow(row), places[row]) << "row " << row;
        if (places[row].row == 0) {
            ASSERT_EQ(parts.rows.rowOfLine(places[row].line), row) << "line " << places[row].line;
        }
        ASSERT_EQ(parts.rows.rowOf(places[row]), row);
    }
    // back() of an empty vector is undefined, so a view without rows skips this check.
    if (!places.empty()) {
        ASSERT_EQ(parts.rows.placeOfRow(places.size() + 5), places.back());   // held to the last
    }
}

// Joins 0 to 29 words with single spaces, so empty lines turn up too. The generator comes by
// reference: each call goes on in one sequence, and a fixed seed repeats the same lines in every
// run.
std::string randomLine(std::mt19937& random) {
    static const char* kWords[] = {"привет", "hello", "a", "iii", "WWW", "сервер", "中文", "x\xCC\x81y", "longerwordhere"};
    std::string line;
    size_t words = random() % 30;
    for (size_t w = 0; w < words; ++w) {
        if (w) line += ' ';
        line += kWords[random() % std::size(kWords)];
    }
    return line;
}

TEST(MessageViewRows, AgreeWithAPlainCountAsLinesArriveAndLeave) {
    struct Case {
        const char* description;
        size_t limit;
        int lines;
        int syncEvery;
    } cases[] = {
        {"no line leaves", 100000, 300, 1},
        {"lines leave one at a time, across blocks", 150, 400, 1},
        {"several lines arrive and leave between syncs", 100, 700, 37},
        {"more lines leave between syncs than are kept", 20, 300, 53},
        {"a scrollback of one line", 1, 130, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::mt19937 random(3);
        ViewParts parts;
        parts.rows.setWidth(120);
        parts.store.setLimit(c.limit);
        for (int i = 0; i < c.lines; ++i) {
            parts.store.append(utf8ToUtf16(randomLine(random)), {}, 0);
            if ((i + 1) % c.syncEvery == 0) {
                parts.rows.sync();
                expectAgrees(parts);
            }
        }
        parts.rows.sync();
        expectAgrees(parts);
    }
}

TEST(MessageViewRows, ChangeTellsWhatArrivedAndLeft) {
    ViewParts parts;
    parts.rows.setWidth(50);
    parts.store.setLimit(3);
    parts.add({"one", "two two", "three"});   // 1 + 2 + 1 rows
    EXPECT_EQ(parts.rows.totalRows(), 4u);
    // With a limit of 3 these two push out "one" and "two two", which had 1 + 2 rows. The total
    // goes from 4 to 4 + 2 - 3 = 3.
    parts.store.append(u"four", {}, 0);
    parts.store.append(u"five", {}, 0);
    MessageViewRows::Change change = parts.rows.sync();
    EXPECT_EQ(change.linesAdded, 2u);
    EXPECT_EQ(change.rowsAdded, 2u);
    EXPECT_EQ(change.linesLeft, 2u);
    EXPECT_EQ(change.rowsLeft, 3u);
    EXPECT_EQ(parts.rows.totalRows(), 3u);
}

TEST(MessageViewRows, NewWidthAndPresentationWrapEveryLineAgain) {
    std::mt19937 random(9);
    ViewParts parts;
    parts.rows.setWidth(300);
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) lines.push_back(randomLine(random));
    parts.add(lines);
    expectAgrees(parts);
    // The widths go down, up and down again, so rows left over from the previous width would show
    // as a mismatch.
    for (int width : {40, 1, 1000, 123}) {
        SCOPED_TRACE(width);
        parts.rows.setWidth(width);
        expectAgrees(parts);
    }
    ViewPresentation stamped = parts.builder.presentation();
    stamped.timestamp = true;
    stamped.timestampFormat = "[%d.%m.%Y %H:%M:%s]";
    // Taken at width 123, the last of the loop. The stamp then makes the lines longer at that same
    // width, so the total has to grow.
    const uint64_t before = parts.rows.totalRows();
    parts.builder.setPresentation(stamped);
    parts.rows.relayout();
    expectAgrees(parts);
    EXPECT_GT(parts.rows.totalRows(), before);
}

TEST(MessageViewRows, LaidOutLinesMatchTheirRowCounts) {
    ViewParts parts;
    parts.rows.setWidth(60);
    parts.add({"short", "a somewhat longer line of text", "", "broken-long-word-without-any-space"});
    // A space stays on the row it ends. A word wider than a row starts on a new one and is cut
    // there, so "a " stands alone and "somewhat " becomes "somewh" and "at ".
    EXPECT_EQ(testing::rowTexts(parts.rows.laidOut(1)),
              (std::vector<std::string>{"a ", "somewh", "at ", "longer ", "line of ", "text"}));
    EXPECT_EQ(testing::rowTexts(parts.rows.laidOut(2)), (std::vector<std::string>{""}));
    for (uint64_t line = 0; line < 4; ++line) EXPECT_EQ(parts.rows.laidOut(line).rows(), parts.rows.rowsOf(line));
    // A new width is seen by lines laid out before it, too.
    parts.rows.setWidth(1000);
    EXPECT_EQ(parts.rows.laidOut(1).rows(), 1u);
}

TEST(MessageViewRows, EmptyStoreHasNoRows) {
    ViewParts parts;
    parts.rows.sync();
    EXPECT_TRUE(parts.rows.empty());
    EXPECT_EQ(parts.rows.totalRows(), 0u);
    EXPECT_EQ(parts.rows.placeOfRow(7), (RowPlace{0, 0}));
}

}  // namespace
}  // namespace selk
