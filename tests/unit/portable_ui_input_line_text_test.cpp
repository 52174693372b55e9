// The arithmetic of the input line: the history ring, the line handed on, paste
// splitting and the number of text lines.
#include <gtest/gtest.h>

#include "portable_ui/input/input_history.h"
#include "portable_ui/input/input_line_text.h"

namespace selk {
namespace {

std::string recalled(const InputHistory& h) {
    std::string out;
    for (char16_t c : h.current()) out += static_cast<char>(c);
    return out;
}

TEST(InputHistoryTest, TwelveLinesRecallTheLastNineThenStayOnTheOldest) {
    InputHistory h;
    for (int i = 1; i <= 12; ++i) h.add("line" + std::to_string(i));
    EXPECT_EQ(recalled(h), "");
    for (int i = 12; i >= 4; --i) {
        h.older();
        EXPECT_EQ(recalled(h), "line" + std::to_string(i));
    }
    h.older();
    EXPECT_EQ(recalled(h), "line4");
    for (int i = 5; i <= 12; ++i) {
        h.newer();
        EXPECT_EQ(recalled(h), "line" + std::to_string(i));
    }
    h.newer();
    EXPECT_EQ(recalled(h), "");
    h.newer();
    EXPECT_EQ(recalled(h), "");
}

TEST(InputHistoryTest, FreshHistoryRecallsTheEmptyLineAndKeepsRepeats) {
    InputHistory h;
    h.older();
    EXPECT_EQ(recalled(h), "");
    h.add("same");
    h.add("same");
    h.older();
    h.older();
    EXPECT_EQ(recalled(h), "same");
    EXPECT_EQ(h.cursor(), 0);
    // A new line starts browsing again from the empty slot.
    h.add("Привет");
    EXPECT_TRUE(h.current().empty());
    h.older();
    EXPECT_EQ(h.current(), u"Привет");
}

TEST(InputLineTextTest, LineToSend) {
    struct Case {
        std::u16string field;
        std::string line;
    } cases[] = {
        {u"", ""},
        {u"   ", "   "},
        {u"\t\r\n\x01", ""},
        {u"one\r\ntwo", "onetwo"},
        {u"x\x03" u"4,12y", "x4,12y"},
        {u"Привет", "Привет"},
    };
    for (const Case& c : cases) EXPECT_EQ(inputLineToSend(c.field), c.line);
}

TEST(InputLineTextTest, LongLinesAreCutAtAWholeCharacter) {
    // 768 Cyrillic letters take 1536 bytes: 511 whole letters fit in 1023 bytes.
    std::string cut = inputLineToSend(std::u16string(768, u'ж'));
    EXPECT_EQ(cut.size(), 1022u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "ж");
    // Only 1023 units are read, so 2000 ASCII letters give 1023 bytes.
    EXPECT_EQ(inputLineToSend(std::u16string(2000, u'a')).size(), 1023u);
    // An emoji goes as the four bytes it is; one the read limit would halve stays out.
    EXPECT_EQ(inputLineToSend(u"ok 😀!"), "ok \xF0\x9F\x98\x80!");
    EXPECT_EQ(inputLineToSend(std::u16string(1022, u'a') + u"😀"), std::string(1022, 'a'));
    EXPECT_EQ(inputLineToSend(std::u16string(1021, u'a') + u"😀"), std::string(1021, 'a'));
}

TEST(InputLineTextTest, PastedBlocksSplitIntoSentLinesAndARest) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> sent;
        std::u16string rest;
    } cases[] = {
        {u"one\r\ntwo\r\n", {u"one", u""}, u"two"},
        {u"single", {}, u"single"},
        {u"\r\n\r\n  a\nb\n\n", {u"  a"}, u"b"},
        {u"\r\n\t", {}, u""},
        {u"a\rb\rc", {u"a", u"b"}, u"c"},
    };
    for (Case& c : cases) {
        PastedLines lines = splitPastedText(c.text);
        std::vector<std::u16string> sent(lines.sent.begin(), lines.sent.end());
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(lines.rest, c.rest);
    }
}

TEST(InputLineTextTest, PasteOfTenThousandLines) {
    std::u16string block;
    for (int i = 0; i < 10000; ++i) block += u"line\r\n";
    PastedLines lines = splitPastedText(block);
    // CR LF pairs give an empty line between the lines; the last line stays.
    EXPECT_EQ(lines.sent.size(), 19998u);
    EXPECT_EQ(lines.rest, u"line");
}

TEST(InputLineTextTest, LinesAndHeight) {
    EXPECT_EQ(clampInputLines(0), 1);
    EXPECT_EQ(clampInputLines(-2), 1);
    EXPECT_EQ(clampInputLines(3), 3);
    EXPECT_EQ(clampInputLines(9), 6);
    EXPECT_EQ(inputLineOuterHeight(3, 4, 2), 39);
}

}  // namespace
}  // namespace selk
