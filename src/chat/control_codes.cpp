#include "chat/control_codes.h"

#include <cstring>

namespace selk {
namespace {

constexpr unsigned char kColour = 3;
constexpr char kColourSeparator = ',';
constexpr size_t kColourDigits = 2;   // a colour number is 00 to 99, padded or not

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the one or two digits of a colour number at pos (pos itself when there
// is none).
size_t colourNumberEnd(const char* text, size_t length, size_t pos) {
    size_t end = pos;
    while (end < length && end - pos < kColourDigits && isDigit(text[end])) ++end;
    return end;
}

// The end of what follows a colour byte: "4", "04", "4,12", "04,02". A comma belongs
// to the colour only when a background number follows it; anything that is not a
// digit (a blank, a sign, a letter) is text.
size_t colourEnd(const char* text, size_t length, size_t pos) {
    size_t foreground = colourNumberEnd(text, length, pos);
    if (foreground == pos) return pos;
    if (foreground < length && text[foreground] == kColourSeparator) {
        size_t background = colourNumberEnd(text, length, foreground + 1);
        if (background > foreground + 1) return background;
    }
    return foreground;
}

}  // namespace

size_t removeControlCodes(char* text, size_t length) {
    auto plain = [text](size_t at) { return static_cast<unsigned char>(text[at]) >= 32; };
    // Most lines have no control code at all: nothing moves up to the first one.
    size_t pos = 0;
    while (pos < length && plain(pos)) ++pos;
    size_t out = pos;
    while (pos < length) {
        unsigned char c = static_cast<unsigned char>(text[pos++]);
        if (c == kColour) pos = colourEnd(text, length, pos);
        // The plain run up to the next control byte moves down as a whole.
        size_t start = pos;
        while (pos < length && plain(pos)) ++pos;
        std::memmove(text + out, text + start, pos - start);
        out += pos - start;
    }
    text[out] = '\0';
    return out;
}

}  // namespace selk
