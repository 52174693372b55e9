#pragma once
// The formatting codes of IRC text, read as what they mean when options.colors is
// "yes": the text without them, and where its style changes.
//
//   \x02 bold on/off          \x1F underline on/off     \x16 reverse on/off
//   \x0F everything back to plain
//   \x03 colour: "\x03" "4" red text, "\x03" "04,12" red on light blue, "\x03" alone
//        the kind's colour again. A colour number is one or two digits and nothing
//        else; a comma is the background's only when a digit follows it
//        ("\x03" "4,x" leaves ",x" as text).
//
// Italic, strike-through and monospace codes (\x1D, \x1E, \x11) go without effect
// (the view's text is never italic), and so does every other byte below 32, as
// when the codes are only removed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace selk {

// A colour number beyond the sixteen (16-98, and 99, "none") stands for the colour
// the text would have without it.
inline constexpr uint8_t kNoColor = 0xFF;
inline constexpr size_t kStandardColorCount = 16;

// The sixteen standard colours of IRC text, as red + green * 256 + blue * 65536:
// white, black, blue, green, red, brown, purple, orange, yellow, light green, cyan,
// light cyan, light blue, pink, grey, light grey.
extern const std::array<uint32_t, kStandardColorCount> kStandardColors;

struct TextStyle {
    uint8_t foreground = kNoColor;   // 0-15, or kNoColor: the kind's colour
    uint8_t background = kNoColor;   // 0-15, or kNoColor: the view's
    bool bold = false;
    bool underline = false;
    bool reverse = false;

    bool plain() const { return *this == TextStyle{}; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// From `at` (a UTF-16 offset in the text without codes) on, text takes `style`.
struct StyleChange {
    uint16_t at = 0;
    TextStyle style;
    friend bool operator==(const StyleChange&, const StyleChange&) = default;
};

// Takes the codes out of text in place and returns its new length. changes gets
// one entry wherever the style differs from the one before (the text starts plain),
// in order, never two at the same offset; a style left on at the end of the text
// makes no entry there.
size_t takeFormattingCodes(char16_t* text, size_t length, std::vector<StyleChange>& changes);

}  // namespace selk
