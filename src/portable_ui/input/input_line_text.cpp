#include "portable_ui/input/input_line_text.h"

#include <algorithm>

#include "text/utf8.h"

namespace selk {

std::string inputLineToSend(std::u16string_view field) {
    field = field.substr(0, std::min(field.size(), kInputReadLimit));
    // A pair cut by the read limit goes whole: half an emoji is no character.
    if (!field.empty() && field.back() >= 0xD800 && field.back() <= 0xDBFF) field.remove_suffix(1);
    std::string utf8 = utf16ToUtf8(field);
    if (utf8.size() > kInputLineBytes) {
        // Cut before the character that does not fit whole: back over its
        // continuation bytes to its lead byte.
        size_t cut = kInputLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
        utf8.resize(cut);
    }
    std::erase_if(utf8, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return utf8;
}

PastedLines splitPastedText(std::u16string& text) {
    std::replace(text.begin(), text.end(), u'\r', u'\n');
    std::u16string_view rest(text);
    while (!rest.empty() && rest.back() < 0x20) rest.remove_suffix(1);
    while (!rest.empty() && rest.front() < 0x20) rest.remove_prefix(1);
    PastedLines lines;
    for (size_t at; (at = rest.find(u'\n')) != std::u16string_view::npos; rest.remove_prefix(at + 1))
        lines.sent.push_back(rest.substr(0, at));
    lines.rest = rest;
    return lines;
}

int clampInputLines(int lines) { return std::clamp(lines, 1, 6); }

int inputLineOuterHeight(int frameTop, int frameBottom, int lines, int lineHeight) {
    return frameTop + frameBottom + lineHeight * lines;
}

}  // namespace selk
