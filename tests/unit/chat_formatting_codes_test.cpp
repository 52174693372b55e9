// Formatting codes read as what they mean: the text without them and the style
// changes, for the codes people send and for the broken forms that must stay text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/control_codes.h"
#include "chat/formatting_codes.h"
#include "text/utf8.h"

namespace selk {
namespace {

// The text is turned back to UTF-8 for easy comparison, but the offsets in the changes still count
// UTF-16 units of the stripped text.
struct Taken {
    std::string text;
    std::vector<StyleChange> changes;
};

// takeFormattingCodes compacts the UTF-16 buffer in place, appends to the changes and returns the
// new length, so the text must be resized before it is converted back.
Taken take(std::string_view utf8) {
    std::u16string text = utf8ToUtf16(utf8);
    Taken taken;
    text.resize(takeFormattingCodes(text.data(), text.size(), taken.changes));
    taken.text = utf16ToUtf8(text);
    return taken;
}

// The fields are colour, background, bold, underline and reverse, in that order. kNoColor marks a
// colour that is not set, which differs from colour 0.
TextStyle fg(uint8_t color) { return {color, kNoColor, false, false, false}; }
TextStyle fgbg(uint8_t color, uint8_t background) { return {color, background, false, false, false}; }
constexpr TextStyle kBold{kNoColor, kNoColor, true, false, false};
constexpr TextStyle kUnderline{kNoColor, kNoColor, false, true, false};
constexpr TextStyle kReverse{kNoColor, kNoColor, false, false, true};
constexpr TextStyle kPlainStyle{};

TEST(FormattingCodes, TextAndStyleChanges) {
    // Each change holds the complete style from its offset on, not the difference from the one
    // before. In "a bold b" bold starts at 2 and the plain style returns at 6, both counted
    // without the codes. After bold and colour 4, a bare colour byte therefore yields kBold again,
    // not the plain style.
    struct Case {
        const char* description;
        const char* in;
        const char* text;
        // Only a style that some character gets is listed. Codes after the last character add no
        // entry, and codes that meet at one offset are merged into one entry or, if they cancel
        // out, into none. A colour number above 15 is taken out of the text but sets nothing, so
        // "4,99" gives colour 4 without a background.
        std::vector<StyleChange> changes;
    } cases[] = {
        {"no codes", "plain text", "plain text", {}},
        {"bold on and off", "a \x02" "bold\x02 b", "a bold b", {{2, kBold}, {6, kPlainStyle}}},
        {"underline left on to the end", "\x1F" "under", "under", {{0, kUnderline}}},
        {"reverse", "x\x16y\x16z", "xyz", {{1, kReverse}, {2, kPlainStyle}}},
        {"one-digit colour", "\x03" "4red", "red", {{0, fg(4)}}},
        {"two-digit colour", "\x03" "04red", "red", {{0, fg(4)}}},
        {"colour and background", "\x03" "4,12red on blue", "red on blue", {{0, fgbg(4, 12)}}},
        {"zero-padded pair", "\x03" "08,09x", "x", {{0, fgbg(8, 9)}}},
        {"a third digit is text", "\x03" "123 items", "3 items", {{0, fg(12)}}},
        {"background: a third digit is text", "\x03" "1,123", "3", {{0, fgbg(1, 12)}}},
        {"bare colour code ends the colour", "\x03" "4red\x03 5 items", "red 5 items", {{0, fg(4)}, {3, kPlainStyle}}},
        {"digits after bold are text", "\x02" "100\x02 users", "100 users", {{0, kBold}, {3, kPlainStyle}}},
        {"a sign is text", "\x03+5 apples", "+5 apples", {}},
        {"a blank is text", "\x03 5", " 5", {}},
        {"a comma without a digit stays", "\x03" "4,x", ",x", {{0, fg(4)}}},
        {"a comma at the end stays", "\x03" "4,", ",", {{0, fg(4)}}},
        {"a bare code keeps bold", "\x02\x03" "4a\x03" "b", "ab", {{0, {4, kNoColor, true, false, false}}, {1, kBold}}},
        {"colour keeps the background", "\x03" "4,2a\x03" "5b", "ab", {{0, fgbg(4, 2)}, {1, fgbg(5, 2)}}},
        {"numbers beyond fifteen are no colour", "\x03" "16a\x03" "99b\x03" "4,99c", "abc",
         {{2, fg(4)}}},
        {"reset ends everything", "\x02\x1F\x03" "3,4ab\x0F" "c", "abc",
         {{0, {3, 4, true, true, false}}, {2, kPlainStyle}}},
        {"codes that cancel out make no change", "a\x02\x02" "b", "ab", {}},
        {"several codes make one change", "a\x02\x1F" "b", "ab", {{1, {kNoColor, kNoColor, true, true, false}}}},
        {"italic, strike and monospace go without effect", "\x1D" "i\x1E" "s\x11m", "ism", {}},
        {"other control bytes go", "a\tb\nc\x01" "d\x04" "FF0000e", "abcdFF0000e", {}},
        {"offsets count UTF-16 units", "при\x02вет", "привет", {{3, kBold}}},
        {"codes at the very end", "text\x03" "4,5\x02", "text", {}},
        {"nothing but codes", "\x02\x03" "4\x0F", "", {}},
        {"empty", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Taken taken = take(c.in);
        EXPECT_EQ(taken.text, c.text);
        EXPECT_EQ(taken.changes, c.changes);
    }
}

// For the codes as people write them, the text is what removing the codes leaves.
TEST(FormattingCodes, PlainTextIsWhatRemovingTheCodesLeaves) {
    // The second line, for example, must come out as "redgreen" both ways.
    const char* lines[] = {
        "\x03" "4,12Hello \x02" "abc\x1f!",  // the colour codes as people write them
        "\x03" "04red\x03" "09,01green",
        "a\tb\nc",
        "\x02" "bold\x0f plain \x16rev\x16",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        std::string removed = line;
        // This side works on the UTF-8 bytes while take goes through UTF-16, so the comparison
        // ties together two separate readings of the same codes.
        removed.resize(removeControlCodes(removed.data(), removed.size()));
        EXPECT_EQ(take(line).text, removed);
    }
}

}  // namespace
}  // namespace selk
