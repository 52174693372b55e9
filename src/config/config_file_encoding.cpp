/*
 * Brings configuration bytes to UTF-8 in two stages. decodeConfigFile looks at the byte-order mark
 * and handles the file as a whole; repairFileText then works on one key or value at a time,
 * because only there can text in the ANSI code page be told from UTF-8. The ownFormat flag makes
 * writeConfigFile keep a backup.
 */
#include "config/config_file_encoding.h"

#include "config/config_text.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr char16_t kReplacement = 0xFFFD;
    auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    // An odd last byte is dropped by the division.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t n = 0; n < units.size(); ++n) {
        auto first = static_cast<unsigned char>(bytes[2 * n]), second = static_cast<unsigned char>(bytes[2 * n + 1]);
        units[n] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    // The program's coder joins pairs; a half without its partner is no character.
    for (size_t n = 0; n < units.size(); ++n) {
        // The extra step passes over the low half, which would otherwise be replaced as a lone
        // one.
        if (isHigh(units[n]) && n + 1 < units.size() && isLow(units[n + 1])) ++n;
        else if (isHigh(units[n]) || isLow(units[n])) units[n] = kReplacement;
    }
    return utf16ToUtf8(units);
}

void cutAtCharacter(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    // With limit 1023 and a two-byte character at 1022 and 1023, the walk stops at 1022 and the
    // whole character goes.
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
    // A shorter text with such an end is treated as code page text, where a high last byte can be
    // an ordinary letter.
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
    // Conversion can lengthen the text: 1000 Cyrillic letters in cp1251 become 2000 bytes of
    // UTF-8.
    cutAtCharacter(text, kConfigTokenLimit);
}

}  // namespace selk
