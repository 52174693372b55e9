#include "config/config_file_encoding.h"

#include "config/config_text.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units, two bytes each in the given order, as UTF-8; surrogate pairs
// join, a lone half becomes U+FFFD, an odd last byte is dropped.
std::string utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto unit = [&](size_t i) -> char32_t {
        auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    for (size_t n = 0; n < units; ++n) {
        char32_t u = unit(2 * n);
        if (isHigh(u) && n + 1 < units && isLow(unit(2 * n + 2))) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(2 * n + 2) - 0xDC00));
            ++n;
        } else {
            appendUtf8(out, isHigh(u) || isLow(u) ? kReplacement : u);
        }
    }
    return out;
}

void cutAtCharacter(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    size_t end = limit;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) --end;
    text.resize(end);
}

}  // namespace

Utf8Check checkUtf8(std::string_view text) {
    StrictUtf8 check = checkStrictUtf8(text);
    return {check.validLength, check.cutAtEnd};
}

ConfigFileText decodeConfigFile(std::string_view bytes) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kLittleEndianMark = "\xFF\xFE",
                               kBigEndianMark = "\xFE\xFF";
    if (bytes.starts_with(kUtf8Mark)) return {std::string(bytes.substr(kUtf8Mark.size())), true};
    if (bytes.starts_with(kLittleEndianMark)) return {utf16BytesToUtf8(bytes.substr(2), false), false};
    if (bytes.starts_with(kBigEndianMark)) return {utf16BytesToUtf8(bytes.substr(2), true), false};
    return {std::string(bytes), true};
}

void repairFileText(std::string& text) {
    Utf8Check check = checkUtf8(text);
    if (check.valid(text)) return;
    if (check.cutAtEnd && text.size() >= kConfigTokenLimit) {
        // UTF-8 text longer than the limit was cut inside its last character.
        text.resize(check.validLength);
        return;
    }
    CodePages& pages = *platform().codePages;
    // One byte of a code page never gives more than one UTF-16 unit.
    std::u16string wide(text.size(), u'\0');
    wide.resize(pages.toUtf16(pages.ansiCodePage(), text, wide));
    text = utf16ToUtf8(wide);
    cutAtCharacter(text, kConfigTokenLimit);
}

}  // namespace selk
