#include "chat/formatting_codes.h"

#include <cstdint>

namespace selk {
namespace {

constexpr char16_t kBold = 0x02;
constexpr char16_t kColor = 0x03;
constexpr char16_t kPlain = 0x0F;
constexpr char16_t kReverse = 0x16;
constexpr char16_t kUnderline = 0x1F;

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One or two digits at pos: the number, and pos moved past them.
int readColorNumber(const char16_t* text, size_t length, size_t& pos) {
    int value = text[pos++] - u'0';
    if (pos < length && isDigit(text[pos])) value = value * 10 + (text[pos++] - u'0');
    return value;
}

uint8_t colorOfNumber(int number) {
    return number < static_cast<int>(kStandardColorCount) ? static_cast<uint8_t>(number) : kNoColor;
}

}  // namespace

const std::array<uint32_t, kStandardColorCount> kStandardColors = {
    rgb(255, 255, 255), rgb(0, 0, 0),     rgb(0, 0, 127),     rgb(0, 147, 0),
    rgb(255, 0, 0),     rgb(127, 0, 0),   rgb(156, 0, 156),   rgb(252, 127, 0),
    rgb(255, 255, 0),   rgb(0, 252, 0),   rgb(0, 147, 147),   rgb(0, 255, 255),
    rgb(0, 0, 252),     rgb(255, 0, 255), rgb(127, 127, 127), rgb(210, 210, 210),
};

size_t takeFormattingCodes(char16_t* text, size_t length, std::vector<StyleChange>& changes) {
    changes.clear();
    TextStyle style;
    TextStyle recorded;   // the style of the text written so far
    size_t out = 0;
    size_t pos = 0;
    while (pos < length) {
        char16_t c = text[pos++];
        if (c >= 32) {
            // Codes between two characters make one change (or none, when they
            // cancel out), taken where the next character is written.
            if (style != recorded && out <= UINT16_MAX) {
                changes.push_back({static_cast<uint16_t>(out), style});
                recorded = style;
            }
            text[out++] = c;
            continue;
        }
        switch (c) {
        case kBold: style.bold = !style.bold; break;
        case kUnderline: style.underline = !style.underline; break;
        case kReverse: style.reverse = !style.reverse; break;
        case kPlain: style = TextStyle{}; break;
        case kColor:
            if (pos < length && isDigit(text[pos])) {
                style.foreground = colorOfNumber(readColorNumber(text, length, pos));
                if (pos + 1 < length && text[pos] == u',' && isDigit(text[pos + 1])) {
                    ++pos;
                    style.background = colorOfNumber(readColorNumber(text, length, pos));
                }
            } else {
                style.foreground = style.background = kNoColor;
            }
            break;
        default: break;   // every other control byte goes without effect
        }
    }
    return out;
}

}  // namespace selk
