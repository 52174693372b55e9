#include <gtest/gtest.h>

#include "portable_ui/message_view/stray_marks.h"

namespace selk {
namespace {

std::u16string anchored(std::u16string text) {
    anchorStrayMarks(text);
    return text;
}

// The cases that crash the rich-text control under Wine get a carrier; the ones it
// draws (a mark on a letter of its script, also after punctuation of that script
// or with a second mark on it) stay as they are.
TEST(StrayMarks, OnlyMarksWithoutALetterOfTheirScriptGetACarrier) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"a\u064E", u"a\u0640\u064E"},                 // Arabic fatha after a Latin letter
        {u"\u064E", u"\u0640\u064E"},                   // at the start of a piece
        {u"x \u064E", u"x \u0640\u064E"},               // after a space
        {u"1\u064E", u"1\u0640\u064E"},                 // after a digit
        {u"\u0660\u064E", u"\u0660\u0640\u064E"},       // after an Arabic digit
        {u"\u25CC\u064E", u"\u25CC\u0640\u064E"},
        {u"a\u05B0", u"a\u05F3\u05B0"},                 // Hebrew sheva after a Latin letter
        {u"\u05D01\u05B0", u"\u05D01\u05F3\u05B0"},     // a digit between letter and mark
        {u"\u0628\u05B0", u"\u0628\u05F3\u05B0"},       // a Hebrew mark on an Arabic letter
        {u"\u0628\u064E", u"\u0628\u064E"},             // beh with fatha
        {u"\u0628\u064E\u0651", u"\u0628\u064E\u0651"}, // two marks on one letter
        {u"\u060C\u064E", u"\u060C\u064E"},             // Arabic comma
        {u"\u05D0\u05B0", u"\u05D0\u05B0"},
        {u"a\u0300 \u041F\u0440\u0438\u0432\u0435\u0442", u"a\u0300 \u041F\u0440\u0438\u0432\u0435\u0442"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(anchored(c.in), c.out) << testing::PrintToString(c.in);
}

}  // namespace
}  // namespace selk
