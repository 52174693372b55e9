#include "config/config_file_encoding.h"

#include "config/config_text.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts and the range its second byte
// must fall in (which rules out overlong forms, surrogates and values past U+10FFFF).
struct Lead {
    size_t length;
    unsigned char low, high;
};

Lead leadOf(unsigned char c) {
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

void cutAtCharacter(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    size_t end = limit;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) --end;
    text.resize(end);
}

}  // namespace

Utf8Check checkUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        Lead lead = leadOf(static_cast<unsigned char>(text[i]));
        if (lead.length == 0) return {i, false};
        if (lead.length == 1) {
            ++i;
            continue;
        }
        for (size_t k = 1; k < lead.length; ++k) {
            if (i + k >= text.size()) return {i, true};
            auto c = static_cast<unsigned char>(text[i + k]);
            bool ok = k == 1 ? c >= lead.low && c <= lead.high : isContinuation(c);
            if (!ok) return {i, false};
        }
        i += lead.length;
    }
    return {i, false};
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
