/*
 * Turns configuration text into an int in two stages: skipSign steps over blanks and one sign,
 * then readDigits gathers digits from the index it is handed. The entry points differ in how they
 * pick the base in between. Failure is not reported, so a caller cannot tell unreadable text from
 * a stored 0.
 */
#include "config/config_number.h"

#include <climits>
#include <cstdint>

namespace selk {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Digits of the base from position i on, with the sign applied and clamped to int.
int readDigits(std::string_view text, size_t i, int base, bool negative) {
    int64_t magnitude = 0;
    for (; i < text.size() && digitValue(text[i]) < base; ++i) {
        magnitude = magnitude * base + digitValue(text[i]);
        // Capping at each digit keeps the next multiplication inside int64_t however long the text
        // is. The cap is INT_MAX + 1 so that -2147483648 still comes out exactly.
        if (magnitude > int64_t(INT_MAX) + 1) magnitude = int64_t(INT_MAX) + 1;
    }
    int64_t v = negative ? -magnitude : magnitude;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

size_t skipSign(std::string_view text, size_t i, bool& negative) {
    negative = false;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return i;
}

}  // namespace

int readDecimal(std::string_view text) {
    bool negative;
    size_t i = skipSign(text, 0, negative);
    return readDigits(text, i, 10, negative);
}

int readCInteger(std::string_view text) {
    bool negative;
    size_t i = skipSign(text, 0, negative);
    if (i < text.size() && text[i] == '0') {
        // A hex digit must follow the x: "0x1F" gives 31, while "0xg" is read as octal and gives
        // 0.
        bool hex = i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                   digitValue(text[i + 2]) < 16;
        if (hex) return readDigits(text, i + 2, 16, negative);
        return readDigits(text, i, 8, negative);
    }
    return readDigits(text, i, 10, negative);
}

}  // namespace selk
