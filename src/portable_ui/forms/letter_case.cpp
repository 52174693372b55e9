#include "portable_ui/forms/letter_case.h"

#include <string>

#include "text/utf8.h"

namespace selk {
namespace {

char16_t folded(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);   // А-Я
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);   // Ѐ-Џ, Ё among them
    return c;
}

}  // namespace

bool equalsIgnoringLetterCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const std::u16string wa = utf8ToUtf16(a), wb = utf8ToUtf16(b);
    if (wa.size() != wb.size()) return false;
    for (size_t i = 0; i < wa.size(); ++i)
        if (folded(wa[i]) != folded(wb[i])) return false;
    return true;
}

}  // namespace selk
