#include "chat/control_codes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>

namespace selk {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

struct ScannedInteger {
    bool read = false;
    int value = 0;
    size_t end = 0;       // index after the last byte read
    size_t digitRun = 0;  // decimal digits as written, from the first digit on
};

// One integer as scanf's %i reads it: leading blanks, a sign, then hexadecimal
// after "0x", octal after a leading 0, decimal otherwise. Values beyond the range
// of int are held at its limits.
ScannedInteger scanInteger(const char* text, size_t length, size_t pos) {
    ScannedInteger result;
    while (pos < length && isSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < length && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int base = 10;
    if (pos < length && text[pos] == '0') {
        bool hex = pos + 2 < length && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
                   digitValue(text[pos + 2]) < 16;
        if (hex) {
            base = 16;
            pos += 2;
        } else {
            base = 8;
        }
    }
    size_t firstDigit = pos;
    int64_t value = 0;
    size_t start = pos;
    while (pos < length && digitValue(text[pos]) < base) {
        value = value * base + digitValue(text[pos]);
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
        ++pos;
    }
    if (pos == start) return result;
    if (negative) value = -value;
    result.read = true;
    result.value = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    result.end = pos;
    while (firstDigit + result.digitRun < length && text[firstDigit + result.digitRun] >= '0' &&
           text[firstDigit + result.digitRun] <= '9')
        ++result.digitRun;
    result.end = std::max(result.end, firstDigit + result.digitRun);
    return result;
}

size_t decimalDigits(int value) {
    size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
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
        if (c == 2 || c == 3) {
            // The bytes dropped after a colour code are counted from the numbers as
            // written in decimal, not from what was read: "0x1F" drops two bytes.
            // Zero-padded colours ("04", "08,09") go whole: they are how colours are
            // usually written, and leaving a digit of each would spoil the line.
            auto written = [](const ScannedInteger& n) {
                return std::max(decimalDigits(n.value), n.digitRun);
            };
            size_t drop = 0;
            ScannedInteger first = scanInteger(text, length, pos);
            if (first.read) {
                if (first.value >= 0) drop += written(first);
                if (first.end < length && text[first.end] == ',') {
                    ScannedInteger second = scanInteger(text, length, first.end + 1);
                    if (second.read && second.value >= 0) drop += 1 + written(second);
                }
            }
            pos = drop < length - pos ? pos + drop : length;
        }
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
