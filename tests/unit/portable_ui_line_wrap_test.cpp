// Rows of a shown line at a width: breaks at words, long words broken between
// characters, clusters kept whole; and, over random lines, the rows a greedy
// wrap at words must give.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "portable_ui/message_view/line_wrap.h"
#include "portable_ui/message_view/text_shaping.h"
#include "support/view_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

using testing::fixedAdvances;
using testing::plainLine;

std::vector<std::string> wrapped(const ViewLine& line, int width) {
    AdvanceTable advances(fixedAdvances());
    LaidOutLine laid;
    laid.shown = line;
    wrapLine(line, width, advances, laid.rowStarts);
    return testing::rowTexts(laid);
}

TEST(LineWrap, RowsAtAWidth) {
    struct Case {
        const char* description;
        const char* text;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"fits", "hello world", 200, {"hello world"}},
        {"exactly fits", "hello", 50, {"hello"}},
        {"breaks after the last space that fits", "hello wide world", 100, {"hello wide ", "world"}},
        {"a space may pass the edge", "hello wide world", 96, {"hello wide ", "world"}},
        {"spaces stay at the end of their row", "aaa     bbb", 40, {"aaa     ", "bbb"}},
        {"a long word breaks between characters", "abcdefghjk", 35, {"abc", "def", "ghj", "k"}},
        {"a long word after a short one", "ab abcdefgh", 50, {"ab ", "abcde", "fgh"}},
        {"narrow and wide letters", "iiiii WWW", 40, {"iiiii ", "WW", "W"}},
        {"a width below any character: a character a row", "abc", 0, {"a", "b", "c"}},
        {"a mark stays with its letter", "ab" "c\xCC\x81" "d", 30, {"abc\xCC\x81", "d"}},
        {"a surrogate pair that fits", "a\xF0\x9F\x98\x80", 30, {"a\xF0\x9F\x98\x80"}},
        {"a pair that does not fit goes whole", "ab\xF0\x9F\x98\x80", 30, {"ab", "\xF0\x9F\x98\x80"}},
        {"ideographs break anywhere", "中文中文", 25, {"中文", "中文"}},
        {"between a word and an ideograph", "hello中文", 60, {"hello中", "文"}},
        {"Cyrillic words", "привет всем здесь", 90, {"привет ", "всем ", "здесь"}},
        {"empty", "", 100, {""}},
        {"only spaces", "      ", 10, {"      "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(wrapped(plainLine(utf8ToUtf16(c.text)), c.width), c.rows);
    }
}

TEST(LineWrap, BoldSpansAreMeasuredInTheBoldFace) {
    ViewLine line = plainLine(u"aaaa bbbb");
    EXPECT_EQ(wrapped(line, 45), (std::vector<std::string>{"aaaa ", "bbbb"}));
    line.spans = {{0, 5, 0, 0, false, true}, {5, 9, 0}};   // "aaaa " bold: 4 * 12 = 48
    EXPECT_EQ(wrapped(line, 45), (std::vector<std::string>{"aaa", "a ", "bbbb"}));
}

// Over random lines of words, spaces, Cyrillic, marks and pairs at random widths:
// every row but a single character fits without its closing spaces, no row starts
// with a space or inside a character, the rows give back the text, and the wrap is
// greedy (the next row's first word, or first character of a broken word, would
// not have fitted).
TEST(LineWrap, RandomLinesWrapGreedilyAtWords) {
    std::mt19937 random(5);
    const char16_t kUnits[] = {u'a', u'i', u'W', u'ж', u' ', u' ', u'\u0301', u'中'};
    AdvanceTable advances(fixedAdvances());
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        size_t length = random() % 120;
        while (text.size() < length) {
            if (random() % 40 == 0) {
                text += u"\xD83D\xDE00";
                continue;
            }
            char16_t c = kUnits[random() % std::size(kUnits)];
            if (c == u'\u0301' && (text.empty() || text.back() == u' ')) continue;
            text += c;
        }
        const int width = 1 + static_cast<int>(random() % 200);
        SCOPED_TRACE(utf16ToUtf8(text) + " at " + std::to_string(width));
        LaidOutLine laid;
        laid.shown = plainLine(text);
        wrapLine(laid.shown, width, advances, laid.rowStarts);
        std::u16string joined;
        for (size_t r = 0; r < laid.rows(); ++r) {
            auto [begin, end] = laid.row(r);
            ASSERT_LT(begin, std::max<size_t>(end, 1)) << "row " << r << " is empty";
            std::u16string_view row = std::u16string_view(text).substr(begin, end - begin);
            joined += row;
            if (r > 0) {
                ASSERT_NE(row.front(), u' ');
                ASSERT_FALSE(continuesCharacter(row.front()));
            }
            std::u16string_view inked = row.substr(0, row.find_last_not_of(u' ') + 1);
            size_t clusterEnd = 1;
            while (clusterEnd < inked.size() && continuesCharacter(inked[clusterEnd])) ++clusterEnd;
            if (clusterEnd < inked.size()) {
                ASSERT_LE(advances.width(inked, false), width) << "row " << r << " '" << utf16ToUtf8(row) << "'";
            }
            if (r + 1 < laid.rows()) {
                // What the next row starts with would not have fitted on this one.
                // (A word broken further on continues past the next row.)
                std::u16string_view next = std::u16string_view(text).substr(laid.row(r + 1).first);
                // Broken at a word: its first word; broken inside one: its first character.
                size_t last = row.size() - 1;
                while (last > 0 && continuesCharacter(row[last])) --last;
                const bool atWord = row.back() == u' ' || breaksAroundIt(row[last]) || breaksAroundIt(next[0]);
                size_t piece = 1;
                if (atWord && !breaksAroundIt(next[0])) {
                    while (piece < next.size() && next[piece] != u' ' && !breaksAroundIt(next[piece])) ++piece;
                }
                while (piece < next.size() && continuesCharacter(next[piece])) ++piece;
                int rowWidth = advances.width(std::u16string_view(text).substr(begin, end - begin), false);
                if (row.back() != u' ') rowWidth = advances.width(inked, false);
                ASSERT_GT(rowWidth + advances.width(next.substr(0, piece), false), width)
                    << "row " << r << " '" << utf16ToUtf8(row) << "' then '" << utf16ToUtf8(next) << "'";
            }
        }
        ASSERT_EQ(joined, text);
    }
}

}  // namespace
}  // namespace selk
