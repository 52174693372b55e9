// Which lines the message view hands to the system's shaper, and which units
// belong to the character before them.
#include <gtest/gtest.h>

#include "portable_ui/message_view/text_shaping.h"
#include "text/utf8.h"

namespace selk {
namespace {

// A single unit decides for the whole text: the plain "ok " in front of the surrogate pair, or the
// letters after the direction override, do not keep the answer from being true. Broken UTF-16
// counts as well, so half a pair on its own is shaped. A line without such a unit, the empty one
// included, stays with the plain drawing.
TEST(TextShaping, LinesThatNeedTheShaper) {
    struct Case {
        const char* description;
        std::u16string text;
        bool shaped;
    } cases[] = {
        {"Latin, digits, punctuation", u"[09:05] <bob> hello, world! 42%", false},
        {"Cyrillic", u"привет, Ёжик: ЇҐЄ", false},
        {"Greek and Armenian", u"αβγ Ωμέγα Բարեւ", false},
        {"Latin-1 and box drawing", u"café ½ ← ─", false},
        {"CJK, kana, Hangul syllables", u"中文 ひらがな 한국어", false},
        {"Hebrew", u"שלום", true},
        {"Arabic", u"مرحبا", true},
        {"Arabic presentation forms", u"\uFEF5", true},
        {"a combining acute", u"e\u0301", true},
        {"a Cyrillic combining mark", u"а\u0483", true},
        {"a surrogate pair", u"ok \xD83D\xDE00", true},
        {"a lone surrogate half", u"\xDC00", true},
        {"Devanagari", u"नमस्ते", true},
        {"Thai", u"สวัสดี", true},
        {"a zero-width joiner", u"a\u200Db", true},
        {"a right-to-left mark", u"a\u200Fb", true},
        {"a direction override", u"\u202Eabc", true},
        {"a variation selector", u"\u2764\uFE0F", true},
        {"empty", u"", false},
    };
    for (const Case& c : cases) {
        // The trace names the row in a failure message, and EXPECT_EQ lets the remaining rows run
        // after one has failed.
        SCOPED_TRACE(c.description);
        EXPECT_EQ(needsShaping(c.text), c.shaped);
    }
}

// The answer comes from one unit alone, without its neighbours. So 0xDE00 continues a character
// whatever stands before it, while 0xD83D starts one, and the two together count as one character.
TEST(TextShaping, UnitsThatContinueACharacter) {
    struct Case {
        const char* description;
        char16_t unit;
        bool continues;
    } cases[] = {
        {"a Latin letter", u'a', false},
        {"a Cyrillic letter", u'ж', false},
        {"a combining acute", 0x0301, true},
        {"a Hebrew point", 0x05B4, true},
        {"an Arabic vowel mark", 0x064E, true},
        {"an Arabic letter", 0x0628, false},
        {"the second half of a pair", 0xDE00, true},
        {"the first half of a pair", 0xD83D, false},
        {"a Devanagari vowel sign", 0x093F, true},
        {"a Devanagari virama", 0x094D, true},
        {"a Devanagari letter", 0x0915, false},
        {"a Thai vowel above", 0x0E34, true},
        {"the zero-width joiner", 0x200D, true},
        {"a variation selector", 0xFE0F, true},
        {"a space", u' ', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(continuesCharacter(c.unit), c.continues);
    }
}

TEST(TextShaping, ScriptsWrittenWithoutSpacesBreakAroundEachCharacter) {
    // The cast makes a failure print the unit's number, 20013 for the first one here.
    for (char16_t unit : {u'中', u'文', u'ひ', u'カ', u'한'}) EXPECT_TRUE(breaksAroundIt(unit)) << int(unit);
    for (char16_t unit : {u'a', u'ж', u'1', u'-', u'ω'}) EXPECT_FALSE(breaksAroundIt(unit)) << int(unit);
}

}  // namespace
}  // namespace selk
