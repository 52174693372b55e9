// The program's own UTF-8 coder. It is deliberately forgiving (see utf8.h):
// whatever a server sends is shown, never refused.
#include "text/utf8.h"

#include <cstdint>

namespace selk {
namespace {

constexpr size_t kUnbounded = SIZE_MAX;

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// How many continuation bytes a lead byte announces; 0 for a byte that stands alone.
int announcedContinuations(unsigned char byte) {
    if (byte >= 0xC0 && byte <= 0xDF) return 1;
    if (byte >= 0xE0 && byte <= 0xEF) return 2;
    if (byte >= 0xF0 && byte <= 0xF7) return 3;
    return 0;
}

struct DecodeLimits {
    size_t bytes = kUnbounded;       // the input's size when it is known
    size_t sequences = kUnbounded;   // the caller's count of sequences
    bool stopAfterNul = false;       // the -1 form
};

// One decoder for all three entry points. Returns the units stored; *consumed gets
// the bytes read.
constexpr uint32_t kFirstSupplementary = 0x10000;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr char16_t kHighSurrogate = 0xD800, kLowSurrogate = 0xDC00;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

size_t decodeCore(const unsigned char* in, DecodeLimits limits, char16_t* out, size_t capacity,
                  size_t* consumed) {
    size_t pos = 0, stored = 0;
    for (size_t seq = 0; seq < limits.sequences && pos < limits.bytes && stored < capacity; ++seq) {
        const size_t start = pos;
        unsigned char lead = in[pos++];
        uint32_t unit = lead;
        if (int want = announcedContinuations(lead)) {
            uint32_t code = lead & (0x3F >> want);   // 5, 4 or 3 payload bits
            int got = 0;
            while (got < want && pos < limits.bytes && isContinuation(in[pos])) {
                code = (code << 6) | (in[pos++] & 0x3F);
                ++got;
            }
            unit = got == want ? code : '?';
        }
        if (unit < kFirstSupplementary) {
            out[stored++] = static_cast<char16_t>(unit);
        } else if (unit <= kLastCodePoint) {
            // Both halves or neither: a lone half would show as a box.
            if (capacity - stored < 2) {
                pos = start;
                break;
            }
            unit -= kFirstSupplementary;
            out[stored++] = static_cast<char16_t>(kHighSurrogate + (unit >> 10));
            out[stored++] = static_cast<char16_t>(kLowSurrogate + (unit & 0x3FF));
        } else {
            out[stored++] = '?';   // beyond Unicode: no pair can hold it
        }
        if (limits.stopAfterNul && lead == 0) break;
    }
    if (consumed) *consumed = pos;
    return stored;
}

size_t encodedSize(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

// Encodes until the input, the count or the output ends; -1 stops after the NUL.
size_t encodeCore(const char16_t* in, size_t units, bool stopAfterNul, char* out, size_t capacity) {
    size_t stored = 0;
    for (size_t i = 0; i < units; ++i) {
        char16_t u = in[i];
        if (isHighSurrogate(u) && i + 1 < units && isLowSurrogate(in[i + 1])) {
            if (capacity - stored < 4) break;
            uint32_t code = kFirstSupplementary + ((static_cast<uint32_t>(u - kHighSurrogate) << 10) |
                                                   static_cast<uint32_t>(in[++i] - kLowSurrogate));
            out[stored++] = static_cast<char>(0xF0 | (code >> 18));
            out[stored++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out[stored++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[stored++] = static_cast<char>(0x80 | (code & 0x3F));
            continue;
        }
        size_t need = encodedSize(u);
        if (capacity - stored < need) break;
        if (need == 1) {
            out[stored++] = static_cast<char>(u);
        } else if (need == 2) {
            out[stored++] = static_cast<char>(0xC0 | (u >> 6));
            out[stored++] = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out[stored++] = static_cast<char>(0xE0 | (u >> 12));
            out[stored++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out[stored++] = static_cast<char>(0x80 | (u & 0x3F));
        }
        if (stopAfterNul && u == 0) break;
    }
    return stored;
}

const unsigned char* bytesOf(const char* p) { return reinterpret_cast<const unsigned char*>(p); }

// The length of the sequence a lead byte starts and the range its second byte must
// fall in, which rules out overlong forms, surrogates and values past U+10FFFF.
struct StrictLead {
    size_t length;
    unsigned char low, high;
};

StrictLead strictLeadOf(unsigned char c) {
    if (c < 0x80) return {1, 0, 0};
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

size_t decodeUtf8(const char* in, ptrdiff_t length, char16_t* out, size_t capacity) {
    if (!in || !out) return 0;
    DecodeLimits limits;
    if (length < 0) limits.stopAfterNul = true;
    else limits.sequences = static_cast<size_t>(length);
    return decodeCore(bytesOf(in), limits, out, capacity, nullptr);
}

size_t decodeUtf8(std::string_view bytes, std::span<char16_t> out, size_t* consumed) {
    return decodeCore(bytesOf(bytes.data()), {.bytes = bytes.size()}, out.data(), out.size(), consumed);
}

size_t encodeUtf8(const char16_t* in, ptrdiff_t length, char* out, size_t capacity) {
    if (!in || !out) return 0;
    size_t units = length < 0 ? std::char_traits<char16_t>::length(in) + 1 : static_cast<size_t>(length);
    return encodeCore(in, units, length < 0, out, capacity);
}

StrictUtf8 checkStrictUtf8(std::string_view bytes) {
    const unsigned char* p = bytesOf(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        // Every received line passes here: ASCII and the two-byte forms (all of
        // Cyrillic) take the short way.
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF && i + 1 < size && isContinuation(p[i + 1])) {
            i += 2;
            continue;
        }
        StrictLead lead = strictLeadOf(c);
        if (lead.length == 0) return {i, false};
        for (size_t k = 1; k < lead.length; ++k) {
            if (i + k >= size) return {i, true};
            unsigned char next = p[i + k];
            bool ok = k == 1 ? next >= lead.low && next <= lead.high : isContinuation(next);
            if (!ok) return {i, false};
        }
        i += lead.length;
    }
    return {i, false};
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    // Every sequence takes at least one byte, so the byte count bounds the units.
    std::u16string text(utf8.size(), u'\0');
    text.resize(decodeUtf8(utf8, text));
    return text;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    // Three bytes a unit at most: a pair of units takes four.
    std::string text(utf16.size() * 3, '\0');
    text.resize(encodeCore(utf16.data(), utf16.size(), false, text.data(), text.size()));
    return text;
}

}  // namespace selk
