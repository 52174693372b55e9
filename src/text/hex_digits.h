#pragma once
// Hex digits of fingerprints and thumbprints, read in either letter case and
// written in lower case.
#include <cstdint>
#include <span>
#include <string>

namespace selk {

// The digit's value, -1 for anything that is not a hex digit.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two lower-case digits a byte.
inline std::string lowerHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace selk
