#include "config/config_file_encoding.h"

#include "config/config_text.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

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
