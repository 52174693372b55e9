// Stored lines: every text kept whole and in order across the store's blocks, with
// its time, kind and style changes; the oldest lines leave at the limit and the
// blocks they held go with them.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "chat/message_store.h"
#include "text/utf8.h"

namespace selk {
namespace {

// The fields vary independently and need not form a real date: 61 gives month 2, day 31, weekday
// 5, 13:01:01 and 61 milliseconds. The store has to return them as given, without normalising.
CalendarTime timeOf(int i) { return {2026, 1 + i % 12, 1 + i % 31, i % 7, i % 24, i % 60, (i / 60) % 60, i % 1000}; }

// Lengths from 0 to 4095 units in Latin, Cyrillic and CJK text, so that lines of
// one, two and three bytes a character meet every block boundary.
std::u16string textOf(int i) {
    static const char16_t kAlphabets[] = {u'a', u'а', u'中'};
    std::u16string text(static_cast<size_t>(i * 37 % 4096), u' ');
    // Adding at most 25 to the first letter keeps the text within characters of one, two or three
    // UTF-8 bytes, depending on i % 3. Adding i shifts the pattern from line to line.
    for (size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char16_t>(kAlphabets[i % 3] + (k + i) % 26);
    return text;
}

TEST(MessageStore, KeepsEveryLineAcrossBlocks) {
    MessageStore store;
    // append returns the number of the new line, counted from 0 over the life of the store.
    for (int i = 0; i < 3000; ++i) EXPECT_EQ(store.append(textOf(i), timeOf(i), i % 9), static_cast<uint64_t>(i));
    ASSERT_EQ(store.size(), 3000u);
    EXPECT_EQ(store.firstNumber(), 0u);
    EXPECT_EQ(store.endNumber(), 3000u);
    size_t i = 0;
    for (StoredMessage message : store) {
        SCOPED_TRACE(i);
        // The line is checked in both forms: wide() gives back the UTF-16 text, and text holds the
        // same line as UTF-8.
        ASSERT_EQ(message.wide(), textOf(static_cast<int>(i)));
        EXPECT_EQ(message.text, utf16ToUtf8(textOf(static_cast<int>(i))));
        EXPECT_EQ(message.kind, static_cast<int>(i % 9));
        CalendarTime t = message.time, want = timeOf(static_cast<int>(i));
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds),
                  std::tie(want.year, want.month, want.day, want.dayOfWeek, want.hour, want.minute, want.second,
                           want.milliseconds));
        EXPECT_EQ(message.styleCount, 0u);
        ++i;
    }
    // Guards against an iteration that stops early, which the checks inside the loop would not
    // notice.
    EXPECT_EQ(i, 3000u);
}

// The limit counts UTF-16 units, not bytes: 4095 Cyrillic letters stay whole although they take
// 8190 bytes. With 4094 letters before it, a pair would fill units 4095 and 4096, so both halves
// go and 4094 units remain. With 4093 before it, the pair just fits.
TEST(MessageStore, TextIsCutTo4095UnitsNeverInsideASurrogatePair) {
    struct Case {
        const char* description;
        std::u16string text;
        size_t units;
    } cases[] = {
        {"longer text", std::u16string(5000, u'x'), 4095},
        {"exactly the limit", std::u16string(4095, u'ж'), 4095},
        {"a pair across the limit", std::u16string(4094, u'x') + u"\xD83D\xDE00" + u"tail", 4094},
        {"a pair that ends at the limit", std::u16string(4093, u'x') + u"\xD83D\xDE00" + u"tail", 4095},
        {"empty", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        MessageStore store;
        store.append(c.text, {}, 0);
        EXPECT_EQ(store[0].wide(), c.text.substr(0, c.units));
    }
}

TEST(MessageStore, OutOfRangeTimesAndKindsAreHeldAtTheirLimits) {
    MessageStore store;
    // Values that are too large stop at the top of a field's range, which is one below a power of
    // two and not the calendar's limit: month 99 becomes 15, hour 99 becomes 31. A negative year
    // becomes 0.
    store.append(u"x", {-5, 99, 99, 99, 99, 99, 99, 99999}, 1000);
    // The highest year that fits, with otherwise ordinary values, must come back exactly; the kind
    // of -1 is raised to 0.
    store.append(u"y", {4095, 12, 31, 6, 23, 59, 59, 999}, -1);
    CalendarTime a = store[0].time, b = store[1].time;
    EXPECT_EQ(std::tie(a.year, a.month, a.day, a.dayOfWeek, a.hour, a.minute, a.second, a.milliseconds),
              std::make_tuple(0, 15, 31, 7, 31, 63, 63, 1023));
    EXPECT_EQ(std::tie(b.year, b.month, b.day, b.dayOfWeek, b.hour, b.minute, b.second, b.milliseconds),
              std::make_tuple(4095, 12, 31, 6, 23, 59, 59, 999));
    EXPECT_EQ(store[0].kind, 255);
    EXPECT_EQ(store[1].kind, 0);
}

// A change is kept if its position lies inside the kept text and after the last change kept. In
// the case out of order, position 1 after 2 is dropped, yet 4 is still accepted. For the cut text,
// 4094 is the last unit that remains, so the change at 4095 goes.
TEST(MessageStore, StyleChangesInsideTheKeptTextComeBack) {
    TextStyle red{4, kNoColor, false, false, false};
    TextStyle boldOnBlue{kNoColor, 2, true, false, false};
    TextStyle all{15, 1, true, true, true};
    struct Case {
        const char* description;
        std::u16string text;
        std::vector<StyleChange> given;
        std::vector<StyleChange> kept;
    } cases[] = {
        {"three changes", u"red bold all", {{0, red}, {4, boldOnBlue}, {9, all}}, {{0, red}, {4, boldOnBlue}, {9, all}}},
        {"a change at the end has no text", u"abc", {{1, red}, {3, all}}, {{1, red}}},
        {"changes out of order are dropped", u"abcdef", {{2, red}, {1, all}, {4, boldOnBlue}},
         {{2, red}, {4, boldOnBlue}}},
        {"past a cut text", std::u16string(5000, u'x'), {{10, red}, {4094, all}, {4095, red}},
         {{10, red}, {4094, all}}},
        {"no changes", u"plain", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        MessageStore store;
        // Lines on both sides of the styled one show whether its style bytes disturb their
        // neighbours.
        store.append(u"before", {}, 0);
        store.append(c.text, {}, 1, c.given);
        store.append(u"after", {}, 0);
        EXPECT_EQ(store[1].styles(), c.kept);
        // The style bytes lie behind the text and do not spoil the next line.
        EXPECT_EQ(store[2].text, "after");
        EXPECT_EQ(store[1].wide(), c.text.substr(0, 4095));
    }
}

TEST(MessageStore, OldestLinesLeaveAtTheLimitAndNumbersGoOn) {
    MessageStore store;
    store.setLimit(1000);
    // The texts repeat after 200 lines, so the expected text of line n is textOf(n % 200).
    for (int i = 0; i < 5000; ++i) store.append(textOf(i % 200), timeOf(i), i % 9);
    EXPECT_EQ(store.size(), 1000u);
    // 5000 lines appended less 1000 kept puts the oldest at number 4000. Numbers are not reused
    // when lines leave.
    EXPECT_EQ(store.firstNumber(), 4000u);
    EXPECT_EQ(store.endNumber(), 5000u);
    EXPECT_FALSE(store.holds(3999));
    EXPECT_TRUE(store.holds(4000));
    for (uint64_t n = 4000; n < 5000; ++n) {
        // byNumber takes this lasting number, while an index in brackets counts from the oldest
        // line still kept.
        ASSERT_EQ(store.byNumber(n).wide(), textOf(static_cast<int>(n % 200))) << n;
        ASSERT_EQ(store.byNumber(n).kind, static_cast<int>(n % 9));
    }
    // A lower limit takes effect at once; 0 counts as 1.
    store.setLimit(10);
    EXPECT_EQ(store.firstNumber(), 4990u);
    store.setLimit(0);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0].wide(), textOf(4999 % 200));
}

TEST(MessageStore, BlocksOfLinesThatLeftAreFreed) {
    MessageStore store;
    store.setLimit(100);
    std::u16string text(80, u'ы');
    // About 32 million bytes of text pass through, so blocks that were not released would far
    // exceed the bound.
    for (int i = 0; i < 200000; ++i) store.append(text, {}, 0);
    // 100 lines of 160 bytes: the newest block and at most one before it.
    EXPECT_LE(store.heldBytes(), 2 * MessageStore::kBlockBytes + 100 * 16);
    EXPECT_EQ(store[99].wide(), text);
}

TEST(MessageStore, FewLinesHoldLittle) {
    MessageStore store;
    store.append(u"<nick> hello", {}, 0);
    store.append(u"<nick> hi", {}, 0);
    // The bound uses the size of the first block, not of a full one, so a window with a few lines
    // must not take a full block.
    EXPECT_LE(store.heldBytes(), MessageStore::kFirstBlockBytes + 2 * 16);
}

// A long run of random lines, limits and lengths against a plain copy of what
// should be kept.
TEST(MessageStore, AgreesWithAPlainCopyUnderRandomAppendsAndLimits) {
    // The fixed seed gives the same sequence on each run, so a failing step can be repeated.
    std::mt19937 random(11);
    MessageStore store;
    std::deque<std::u16string> kept;
    uint64_t appended = 0;
    for (int step = 0; step < 20000; ++step) {
        // About one step in 500 changes the limit to between 1 and 300. Lowering it drops lines at
        // once, so the copy is trimmed in the same step, before the append.
        if (random() % 500 == 0) {
            size_t limit = 1 + random() % 300;
            store.setLimit(limit);
            while (kept.size() > limit) kept.pop_front();
        }
        std::u16string text(random() % 600, u'x');
        // Characters run from U+0020 to U+051F. They mix one and two UTF-8 bytes and include no
        // surrogates, so the text must come back exactly.
        for (char16_t& c : text) c = static_cast<char16_t>(u' ' + random() % 0x500);
        store.append(text, {}, 0);
        ++appended;
        kept.push_back(text);
        // The copy was within the limit before this append, so removing one line is enough.
        if (kept.size() > store.limit()) kept.pop_front();
        ASSERT_EQ(store.size(), kept.size());
        ASSERT_EQ(store.firstNumber(), appended - kept.size());
        ASSERT_EQ(store[kept.size() - 1].wide(), text);
        ASSERT_EQ(store[0].wide(), kept.front());
    }
}

TEST(MessageStore, LayoutSlotIsKeptPerLine) {
    MessageStore store;
    for (int i = 0; i < 10; ++i) store.append(u"x", {}, 0);
    // A line that has had no layout yet reports 0 rows.
    EXPECT_EQ(store.rows(3), 0);
    // The row count can be set through a const store, so code that may only read the lines can
    // still record their layout.
    const MessageStore& view = store;
    view.setRows(3, 7);
    view.setRows(9, 65535);
    EXPECT_EQ(store.rows(3), 7);
    EXPECT_EQ(store.rows(9), 65535);
    EXPECT_EQ(store[3].text, "x");
}

// UTF-8 text is kept as the program's coder reads it: whatever the bytes, the line
// is what the UTF-16 form keeps of their decoding.
TEST(MessageStore, Utf8TextIsKeptAsItsDecodingWouldBe) {
    // The table holds no expected texts, because the expectation is the same bytes decoded first
    // and appended as UTF-16. The surrogate cases write U+D83D and U+DE00 as three bytes each, so
    // a cut at the limit can fall between two separate sequences.
    struct Case {
        const char* description;
        std::string bytes;
    } cases[] = {
        {"ASCII", "<bob> hello"},
        {"Cyrillic and CJK", "привет 中文"},
        {"a stray continuation byte", "a\x80" "b"},
        {"a cut sequence", "a\xD0"},
        {"a cut sequence before a letter", "\xE4\xB8" "x"},
        {"an overlong form", "\xC0\xAF\xE0\x80\xAF"},
        {"a four-byte sequence", "x\xF0\x9F\x98\x80y"},
        {"bytes above F7", "\xF8\xFF"},
        {"surrogate halves", "\xED\xA0\xBD\xED\xB8\x80"},
        {"a NUL", std::string("a\0b", 3)},
        {"long ASCII", std::string(5000, 'x')},
        {"long Cyrillic", [] {
             std::string s;
             for (int i = 0; i < 5000; ++i) s += "ж";
             return s;
         }()},
        {"a pair across the limit", std::string(4094, 'x') + "\xED\xA0\xBD\xED\xB8\x80" + "tail"},
        {"a pair across the limit after a stray byte", "\x80" + std::string(4093, 'x') + "\xED\xA0\xBD\xED\xB8\x80"},
        {"a pair that ends at the limit", std::string(4093, 'x') + "\xED\xA0\xBD\xED\xB8\x80" + "tail"},
        {"a lone first half at the limit", std::string(4094, 'x') + "\xED\xA0\xBD" + "tail"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        MessageStore bytes, units;
        // The two stores take the same line through different overloads of append, which must
        // agree on replacement of bad bytes and on where to cut.
        bytes.append(std::string_view(c.bytes), {}, 0);
        units.append(utf8ToUtf16(c.bytes), {}, 0);
        EXPECT_EQ(bytes[0].text, units[0].text);
    }
    // And over random bytes.
    std::mt19937 random(8);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 64, '\0');
        // Three bytes in four lie between 80 and EF and the rest are ASCII, so broken, cut and
        // complete sequences all come up often. Bytes from F0 up are left to the table.
        for (char& c : text) c = static_cast<char>(random() % 4 ? 0x80 + random() % 0x70 : random() % 0x80);
        MessageStore bytes, units;
        bytes.append(std::string_view(text), {}, 0);
        units.append(utf8ToUtf16(text), {}, 0);
        ASSERT_EQ(bytes[0].text, units[0].text) << round;
    }
}

}  // namespace
}  // namespace selk
