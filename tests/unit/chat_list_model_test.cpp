// The sorted list model behind every list box: order, capacity, selection and caret,
// keys, clicks and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/list_model.h"
#include "chat/nick_collation.h"

namespace selk {
namespace {

std::vector<std::string> rows(const ListModel& model) {
    std::vector<std::string> out;
    for (int i = 0; i < model.count(); ++i) out.push_back(model.entry(i)->text);
    return out;
}

// The height is set before the rows go in, so the list scrolls along as it fills. Names start at
// n1000 to have four digits each: their collation order is then the order of adding, and row i
// holds n(1000 + i).
ListModel filled(int entries, int clientHeight) {
    ListModel model;
    model.setClientHeight(clientHeight);
    for (int i = 0; i < entries; ++i) model.add("n" + std::to_string(1000 + i));
    return model;
}

TEST(NickCollation, WeightTable) {
    fillNickCollation();
    EXPECT_EQ(nickCollation[0], 0);
    EXPECT_EQ(nickCollation['@'], 0);
    EXPECT_EQ(nickCollation['%'], 1);
    EXPECT_EQ(nickCollation['+'], 2);
    EXPECT_EQ(nickCollation['*'], 3);
    EXPECT_EQ(nickCollation['!'], 4);
    EXPECT_EQ(nickCollation['A'], 65);
    EXPECT_EQ(nickCollation['z'], 90);
    EXPECT_EQ(nickCollation['0'], 91);
    EXPECT_EQ(nickCollation['9'], 100);
    int others = 0;
    for (int c = 0; c < 256; ++c) others += nickCollation[c] == 255;
    // The rest is what remains after the six single weights above (the zero byte and five
    // prefixes), 52 letters in both cases and 10 digits: 188 bytes that share weight 255 and so
    // collate as equal.
    EXPECT_EQ(others, 256 - 6 - 52 - 10);
}

// Bytes are compared by weight, and when one text runs out the shorter goes first. "[x" equals
// "]x" because both brackets weigh 255. "Жук" and "Яма" are six bytes of 255 each and equal too,
// while "Жучок" has ten such bytes and goes after "Жук".
TEST(NickCollation, ComparisonTable) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"@Zed", "+amy", -1}, {"+amy", "bob", -1},  {"bob", "Carl", -1}, {"BOB", "bob", 0},
        {"%a", "+a", -1},     {"*a", "!a", -1},     {"!a", "a", -1},     {"z", "0", -1},
        {"9", "_", -1},       {"[x", "]x", 0},      {"ab", "abc", -1},   {"Жук", "Яма", 0},
        {"Жук", "Жучок", -1}, {"", "", 0},          {"a", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int r = compareCollated(c.a, c.b);
        // Only the sign of the result is compared, since its size is not part of what the test
        // asks for.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

TEST(ListModel, KeepsEntriesInCollationOrder) {
    ListModel model;
    EXPECT_EQ(model.add("bob"), 0);
    EXPECT_EQ(model.add("@Zed"), 0);
    // The returned index is the row taken at that moment: "+amy" goes between "@Zed" at 0 and
    // "bob", which moves to 2, so "Carl" then gets 3.
    EXPECT_EQ(model.add("+amy"), 1);
    EXPECT_EQ(model.add("Carl"), 3);
    EXPECT_EQ(rows(model), (std::vector<std::string>{"@Zed", "+amy", "bob", "Carl"}));
}

// add() puts a text before the rows equal to it, which is why the later of two equal names ends up
// first. "Ия" is four bytes of weight 255 against eight, so it counts as a prefix of the others
// and precedes them.
TEST(ListModel, EqualCyrillicNamesKeepReverseInsertionOrderAndShorterFirst) {
    ListModel model;
    model.add("Иван");
    model.add("Пётр");     // same length, all weights 255: equal, goes before
    model.add("Ия");       // shorter
    model.add("alex");
    EXPECT_EQ(rows(model), (std::vector<std::string>{"alex", "Ия", "Пётр", "Иван"}));
}

// An inserted row goes where it is asked among the rows that collate equal to it,
// and never where it would break the order.
TEST(ListModel, InsertAtAnIndexStaysWithinTheEqualRows) {
    const struct {
        const char* description;
        int index;
        const char* text;
        int taken;
        std::vector<std::string> rows;
    } cases[] = {
        {"between equal rows", 3, "joe`", 3, {"@op", "amy", "joe_", "joe`", "joe^", "zed"}},
        {"before all equal rows", 2, "joe`", 2, {"@op", "amy", "joe`", "joe_", "joe^", "zed"}},
        {"after all equal rows", 4, "joe`", 4, {"@op", "amy", "joe_", "joe^", "joe`", "zed"}},
        {"the end: after the equal rows", -1, "joe`", 4, {"@op", "amy", "joe_", "joe^", "joe`", "zed"}},
        {"an index too far up is its sorted place", 0, "joe`", 2, {"@op", "amy", "joe`", "joe_", "joe^", "zed"}},
        {"an index too far down too", 5, "b", 2, {"@op", "amy", "b", "joe_", "joe^", "zed"}},
        {"past the end: the end of its equal rows", 99, "@op", 1, {"@op", "@op", "amy", "joe_", "joe^", "zed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ListModel model;
        // Filled with insert() at the end, because add() would put "joe^" before its equal "joe_"
        // and the expected rows would differ.
        for (const char* row : {"zed", "joe_", "amy", "joe^", "@op"}) model.insert(-1, row);
        // Each at the end: equal rows in the order they came.
        ASSERT_EQ(rows(model), (std::vector<std::string>{"@op", "amy", "joe_", "joe^", "zed"}));
        // The asked index is clamped to the range of equal rows. The characters _, ^ and ` all
        // weigh 255, so "joe`" may take rows 2 to 4: index 0 becomes 2, 3 stays 3, and -1 becomes
        // 4. "b" has no equal row and only one place, so index 5 becomes 2.
        EXPECT_EQ(model.insert(c.index, c.text), c.taken);
        EXPECT_EQ(rows(model), c.rows);
    }
    ListModel full;
    for (int i = 0; i < ListModel::kMaxCapacity; ++i) full.insert(-1, "n" + std::to_string(i));
    // A full list refuses the row even though its index is valid, and its count stays as it was.
    EXPECT_EQ(full.insert(0, "a"), ListModel::kErrSpace);
    EXPECT_EQ(full.count(), ListModel::kMaxCapacity);
}

TEST(ListModel, CapacityGrowsBy64UpTo1023) {
    ListModel model;
    EXPECT_EQ(model.capacity(), 64);
    for (int i = 0; i < 64; ++i) model.add("x");
    EXPECT_EQ(model.capacity(), 64);
    // The 65th row is the first that does not fit, so growth happens on demand and not when the
    // last free place is filled.
    model.add("x");
    EXPECT_EQ(model.capacity(), 128);
    // 65 rows are in already, so 958 more bring the count to 1023. The last step of growth is cut
    // short there, where another full 64 would give 1024.
    for (int i = 65; i < 1023; ++i) ASSERT_GE(model.add("n" + std::to_string(i)), 0);
    EXPECT_EQ(model.count(), 1023);
    EXPECT_EQ(model.capacity(), 1023);
    EXPECT_EQ(model.add("@first"), ListModel::kErrSpace);
    EXPECT_EQ(model.count(), 1023);
    // "@first" would have headed the list, so this shows that it was not added. "n100" leads
    // because n sorts before x, and as a prefix it goes before "n1000" to "n1009".
    EXPECT_EQ(model.entry(0)->text, "n100");
}

// An unbounded list (the nick list) past several of its blocks of 1,024 rows:
// each add, insert and removal leaves what a plain sorted vector given the same
// requests holds, and the selected entry stays selected.
TEST(ListModel, AnUnboundedListKeepsItsOrderAcrossBlocks) {
    fillNickCollation();
    ListModel model;
    model.setUnbounded();
    std::vector<std::string> expected;
    // The first row not below the text, which is where add() must put it: before its equals.
    // upper() gives the place after the last equal row, and together they bound where insert() may
    // go.
    auto lower = [&](const std::string& t) {
        return std::lower_bound(expected.begin(), expected.end(), t,
                                [](const std::string& a, const std::string& b) { return compareCollated(a, b) < 0; });
    };
    auto upper = [&](const std::string& t) {
        return std::upper_bound(expected.begin(), expected.end(), t,
                                [](const std::string& a, const std::string& b) { return compareCollated(a, b) < 0; });
    };
    unsigned seed = 12345;
    // A small linear congruential generator: the unsigned product wraps, and the low 8 bits, the
    // least random ones, are dropped to leave a 24-bit number. The fixed seed makes a failure
    // repeatable.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    for (int i = 0; i < 6000; ++i) {
        // Few distinct texts, so equal ones meet across block edges.
        const std::string text = std::string(next() % 7 == 0 ? "@" : "") + "u" + std::to_string(next() % 2500);
        if (next() % 2 == 0) {
            const auto at = lower(text);
            ASSERT_EQ(model.add(text), at - expected.begin());
            expected.insert(at, text);
        } else {
            // The remainder runs from 0 to size + 1, so asked runs from -1 to size. With 10 rows
            // that is -1 to 10, where both -1 and 10 mean the end.
            const int asked = static_cast<int>(next() % (expected.size() + 2)) - 1;
            const auto wanted = asked < 0 || asked > static_cast<int>(expected.size()) ? expected.end()
                                                                                     : expected.begin() + asked;
            // The same rule as insert() on the plain vector: the wanted place, moved no further
            // than the nearest edge of the equal rows.
            const auto at = std::clamp(wanted, lower(text), upper(text));
            ASSERT_EQ(model.insert(asked, text), at - expected.begin());
            expected.insert(at, text);
        }
        // One removal after every five additions lets the list keep growing: 6000 additions less
        // 1200 removals leave 4800 rows.
        if (i % 5 == 4) {
            const int gone = static_cast<int>(next() % expected.size());
            ASSERT_EQ(model.remove(gone), static_cast<int>(expected.size()) - 1);
            expected.erase(expected.begin() + gone);
        }
    }
    // Guards the test itself: with fewer rows the list might not span enough blocks for their
    // edges to be exercised.
    ASSERT_GT(expected.size(), 3 * ListRows::kBlockRows);
    EXPECT_EQ(rows(model), expected);
    // A row near the end, so the insertion at the very front has to shift the selection across all
    // the blocks before it.
    const int chosen = model.count() - 2;
    ASSERT_EQ(model.select(chosen), chosen);
    const std::string text = model.entry(chosen)->text;
    // Both characters weigh 0, while the other entries have a u in first or second place, so this
    // becomes row 0 and the chosen entry moves down by one.
    model.add("@@");   // before every other entry
    EXPECT_EQ(model.entry(model.selection())->text, text);
    EXPECT_EQ(model.selection(), chosen + 1);
}

// After changes made with redraw off, the window repaints only when one of them
// shows: rows from top() to the partly shown row below the last whole one.
TEST(ListModel, OnlyAChangeWhereRowsShowAsksForARepaint) {
    // Ten whole rows fit, so rows 0 to 9 show fully and row 10 counts as partly shown. Among n1000
    // to n1099, "n1003x" lands on row 4 and shows, while "n1500x" lands on row 100 and does not.
    // Selecting row 70 shows only because row 0 loses its highlight.
    const struct {
        const char* description;
        void (*change)(ListModel&);
        bool shown;
    } cases[] = {
        {"nothing changed", [](ListModel&) {}, false},
        {"a row added far below", [](ListModel& m) { m.add("n1500x"); }, false},
        {"a row added among the shown", [](ListModel& m) { m.add("n1003x"); }, true},
        {"a row added above them all", [](ListModel& m) { m.add("@op"); }, true},
        {"the partly shown row removed", [](ListModel& m) { m.remove(10); }, true},
        {"a row removed far below", [](ListModel& m) { m.remove(80); }, false},
        {"a row far below dimmed", [](ListModel& m) { m.setDimmed(60, true); }, false},
        {"a shown row dimmed", [](ListModel& m) { m.setDimmed(2, true); }, true},
        {"a row far below selected, the first deselected", [](ListModel& m) { m.select(70); }, true},
        {"emptied", [](ListModel& m) { m.reset(); }, true},
        {"scrolled down a row", [](ListModel& m) { m.scroll(ListScroll::lineDown); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ListModel model = filled(100, 10 * ListModel::kRowHeight);
        model.select(0);
        // Filling leaves the list scrolled to its end, so it is brought back to the top for the
        // row numbers in the table to hold.
        model.scroll(ListScroll::top);
        ASSERT_TRUE(model.takeShownChange());   // the first flush paints
        c.change(model);
        EXPECT_EQ(model.takeShownChange(), c.shown);
        // Asking clears the mark, so one change leads to one repaint.
        EXPECT_FALSE(model.takeShownChange());
    }
    // The selection leaving a shown row repaints it.
    ListModel model = filled(100, 10 * ListModel::kRowHeight);
    model.select(3);
    model.scroll(ListScroll::top);
    // Takes the mark left by the filling and the first selection, so that the answer below comes
    // from the second selection alone.
    model.takeShownChange();
    model.select(70);
    EXPECT_TRUE(model.takeShownChange());
}

TEST(ListModel, SelectionAndCaretFollowTheirEntries) {
    ListModel model;
    // Filled from the fresh state both stay one past the last entry.
    model.add("b");
    model.add("d");
    EXPECT_EQ(model.selection(), 2);
    EXPECT_EQ(model.caret(), 2);
    EXPECT_EQ(model.select(1), 1);
    // "a" goes in above the selected "d" and moves it from row 1 to 2, and the selection moves
    // with it. "e" goes in below and changes nothing.
    model.add("a");
    EXPECT_EQ(model.selection(), 2);
    EXPECT_EQ(model.entry(model.selection())->text, "d");
    model.add("e");
    EXPECT_EQ(model.selection(), 2);
    // The four rows are 0 to 3, so 4 is just past the end. A refused index leaves the selection
    // where it was.
    EXPECT_EQ(model.select(4), ListModel::kErr);
    EXPECT_EQ(model.select(-1), ListModel::kErr);   // does not clear the selection
    EXPECT_EQ(model.selection(), 2);
}

TEST(ListModel, EmptyingFromRowZeroLeavesNoSelectionAtTheTop) {
    ListModel model = filled(30, 130);
    EXPECT_GT(model.top(), 0);
    while (model.select(0) != ListModel::kErr) model.remove(0);
    EXPECT_EQ(model.count(), 0);
    // An emptied list holds -1, unlike a fresh one, whose selection runs along one past the last
    // entry. The two adds below show that -1 stays through a refill.
    EXPECT_EQ(model.selection(), -1);
    EXPECT_EQ(model.caret(), -1);
    EXPECT_EQ(model.top(), 0);
    EXPECT_FALSE(model.scrollBar().visible);
    model.add("a");
    model.add("b");
    EXPECT_EQ(model.selection(), -1);   // nothing highlighted after a refill
}

TEST(ListModel, RemoveMovesLaterEntriesUp) {
    ListModel model;
    for (const char* t : {"a", "b", "c"}) model.add(t);
    model.select(2);
    // The result is the number of rows left. "c" was selected at row 2 and is still selected at
    // row 1.
    EXPECT_EQ(model.remove(0), 2);
    EXPECT_EQ(model.selection(), 1);
    EXPECT_EQ(rows(model), (std::vector<std::string>{"b", "c"}));
    // Two rows are left, so index 2, valid a moment ago, is now out of range.
    EXPECT_EQ(model.remove(2), ListModel::kErr);
    EXPECT_EQ(model.remove(-1), ListModel::kErr);
}

TEST(ListModel, ResetShowsTheNextRowsFromTheTop) {
    ListModel model = filled(30, 130);
    model.reset();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.top(), 0);
    for (int i = 0; i < 30; ++i) model.add("row" + std::to_string(100 + i));
    // A refill after reset() stays at the top, whereas a fresh list filled the same way follows
    // its end.
    EXPECT_EQ(model.top(), 0);
    EXPECT_TRUE(model.scrollBar().visible);
    // The maximum is the last top row that still fills the view: 30 rows less the 10 that fit in
    // 130 pixels.
    EXPECT_EQ(model.scrollBar().maximum, 20);
}

TEST(ListModel, TextInBothEncodingsAndItemData) {
    ListModel model;
    model.add("Привет");
    EXPECT_EQ(model.entry(0)->text, "Привет");
    // Six Cyrillic letters take two bytes each in UTF-8, so the stored text has 12 bytes while
    // textLength() reports 6.
    EXPECT_EQ(model.entry(0)->text.size(), 12u);
    EXPECT_EQ(model.textLength(0), 6);
    EXPECT_EQ(model.textLength(1), ListModel::kErr);
    EXPECT_EQ(model.itemData(0), 0u);
    EXPECT_TRUE(model.setItemData(0, 77));
    EXPECT_EQ(model.itemData(0), 77u);
    EXPECT_FALSE(model.setItemData(3, 1));
    // A missing row gives no value at all, which keeps it apart from a row whose data is 0.
    EXPECT_EQ(model.itemData(3), std::nullopt);
    EXPECT_EQ(model.entry(1), nullptr);
}

TEST(ListModel, ArrowKeysWrapAround) {
    ListModel model;
    EXPECT_FALSE(model.moveCaret(+1));   // empty: nothing
    for (const char* t : {"a", "b", "c"}) model.add(t);
    model.select(0);
    EXPECT_TRUE(model.moveCaret(-1));
    EXPECT_EQ(model.caret(), 2);
    EXPECT_EQ(model.selection(), 2);
    EXPECT_TRUE(model.moveCaret(+1));
    EXPECT_EQ(model.caret(), 0);
    // After reset() there is no caret, so the next arrow key has no row to start from.
    model.reset();
    model.add("x");
    model.add("y");
    EXPECT_TRUE(model.moveCaret(+1));   // from no caret to the first entry
    EXPECT_EQ(model.caret(), 0);
}

TEST(ListModel, KeysKeepTheCaretVisible) {
    ListModel model = filled(20, 65);   // five visible rows
    model.select(0);
    model.makeCaretVisible();
    EXPECT_EQ(model.top(), 0);
    model.moveCaret(-1);
    EXPECT_EQ(model.caret(), 19);
    // The list scrolls just far enough to put the caret on the last of five visible rows: 19 - 5 +
    // 1 = 15.
    EXPECT_EQ(model.top(), 15);
    EXPECT_EQ(model.scrollBar().position, 15);
    model.moveCaret(+1);
    EXPECT_EQ(model.top(), 0);
}

// Home, End and the page keys stop at the ends (only the arrows wrap); a page is
// the visible rows less one, and the caret stays visible.
TEST(ListModel, HomeEndAndThePageKeysStopAtTheEnds) {
    // A page is 5 - 1 = 4 rows: from 4 down to 8, which scrolls the top to 8 - 4 = 4, and from 17
    // to 21, cut to 19. With no caret, page down goes to row 0 and not a page further. The result
    // is false when the caret was already at that end.
    struct Case {
        int from;   // -1: no caret yet
        ListJump jump;
        int caret, top;   // top 16: where selecting 17 or 19 left it, 19 being in view
        bool moved;
    } cases[] = {
        {7, ListJump::first, 0, 0, true},        {7, ListJump::last, 19, 15, true},
        {0, ListJump::first, 0, 0, false},       {19, ListJump::last, 19, 16, false},
        {0, ListJump::pageDown, 4, 0, true},     {4, ListJump::pageDown, 8, 4, true},
        {17, ListJump::pageDown, 19, 16, true},  {19, ListJump::pageDown, 19, 16, false},
        {10, ListJump::pageUp, 6, 6, true},      {2, ListJump::pageUp, 0, 0, true},
        {0, ListJump::pageUp, 0, 0, false},      {-1, ListJump::pageDown, 0, 0, true},
        {-1, ListJump::last, 19, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(static_cast<int>(c.jump)));
        ListModel model = filled(20, 65);   // five visible rows
        if (c.from >= 0) {
            model.select(c.from);
            model.makeCaretVisible();
        } else {
            // reset() is what gives the state without a caret, since a freshly filled list has its
            // caret at 20, one past the last entry. The letters a to t keep the rows in order.
            model.reset();
            for (int i = 0; i < 20; ++i) model.add(std::string(1, static_cast<char>('a' + i)));
        }
        EXPECT_EQ(model.jumpCaret(c.jump), c.moved);
        EXPECT_EQ(model.caret(), c.caret);
        EXPECT_EQ(model.selection(), c.caret);
        EXPECT_EQ(model.top(), c.top);
    }
    ListModel empty;
    EXPECT_FALSE(empty.jumpCaret(ListJump::last));
}

TEST(ListModel, ClicksSelectTheRowUnderThePointer) {
    ListModel model = filled(3, 130);
    EXPECT_EQ(model.rowAt(0), 0);
    EXPECT_EQ(model.rowAt(13), 1);
    // Rows are 13 pixels high, so three of them cover 0 to 38 and pixel 39 is the first below the
    // last entry. The click at 20 falls in row 1, which covers 13 to 25.
    EXPECT_EQ(model.rowAt(38), 2);
    EXPECT_EQ(model.rowAt(39), -1);
    EXPECT_TRUE(model.click(20));
    EXPECT_EQ(model.selection(), 1);
    EXPECT_EQ(model.caret(), 1);
    EXPECT_FALSE(model.click(100));   // below the last entry: only the focus
    EXPECT_EQ(model.selection(), 1);
}

TEST(ListModel, FillingAScrolledListFollowsItsEnd) {
    ListModel model = filled(20, 65);
    EXPECT_EQ(model.caret(), 20);
    // The caret at 20 is kept in view along with the entries: 20 - 5 + 1 = 16. That is one more
    // than the scroll bar's maximum of 20 - 5 = 15.
    EXPECT_EQ(model.top(), 16);   // one empty row below the last entry
    EXPECT_EQ(model.scrollBar(), (ListScrollBar{true, 15, 16}));
}

// A page here is all five visible rows, one more than for the page keys: 7 goes to 2 or 12, and 12
// stops at 15 instead of 17. Line and page requests ask for both updates even when the top cannot
// move. Tracking the thumb repaints without moving the bar, and its final position moves the bar
// without a repaint.
TEST(ListModel, ScrollRequestTable) {
    struct Case {
        const char* description;
        int startTop;
        ListScroll request;
        // Read for the two thumb requests; the other rows pass 0.
        int thumb;
        int top;
        bool moveBar, repaint;
    } cases[] = {
        {"line up", 5, ListScroll::lineUp, 0, 4, true, true},
        {"line up at the top", 0, ListScroll::lineUp, 0, 0, true, true},
        {"line down", 5, ListScroll::lineDown, 0, 6, true, true},
        {"line down at the end", 15, ListScroll::lineDown, 0, 15, true, true},
        {"page up", 7, ListScroll::pageUp, 0, 2, true, true},
        {"page up near the top", 3, ListScroll::pageUp, 0, 0, true, true},
        {"page down", 7, ListScroll::pageDown, 0, 12, true, true},
        {"page down near the end", 12, ListScroll::pageDown, 0, 15, true, true},
        {"thumb position", 0, ListScroll::thumbPosition, 9, 9, true, false},
        {"thumb track", 0, ListScroll::thumbTrack, 9, 9, false, true},
        {"top", 9, ListScroll::top, 0, 0, true, true},
        {"bottom", 0, ListScroll::bottom, 0, 15, true, true},
        {"end scroll", 4, ListScroll::endScroll, 0, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ListModel model = filled(20, 65);
        // Sets the starting row directly, because filling has left the list at 16.
        model.scroll(ListScroll::thumbPosition, c.startTop);
        ListScrollResult r = model.scroll(c.request, c.thumb);
        EXPECT_EQ(model.top(), c.top);
        EXPECT_EQ(r.moveBar, c.moveBar);
        EXPECT_EQ(r.repaint, c.repaint);
        if (r.moveBar) {
            EXPECT_EQ(model.scrollBar().position, c.top);
        }
    }
}

// With 3 rows in a view of 10, rows less visible rows is -7, so the limit for the top has to be
// held at 0 for each kind of request, even a thumb position of 50.
TEST(ListModel, AShortListNeverScrollsAboveItsFirstRow) {
    ListModel model = filled(3, 130);
    EXPECT_FALSE(model.scrollBar().visible);
    model.scroll(ListScroll::lineDown);
    EXPECT_EQ(model.top(), 0);
    model.scroll(ListScroll::bottom);
    EXPECT_EQ(model.top(), 0);
    model.scroll(ListScroll::thumbTrack, 50);
    EXPECT_EQ(model.top(), 0);
}

}  // namespace
}  // namespace selk
