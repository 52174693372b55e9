#pragma once
#include "platform/codepages.h"

namespace selk {

// Code page conversions through iconv, made to agree with Windows: bytes the code
// page does not define become U+FFFD on the way in, characters it cannot hold
// become '?' on the way out.
struct IconvCodePages final : CodePages {
    unsigned ansiCode = 1251;
    unsigned ansiCodePage() override { return ansiCode; }
    size_t toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) override;
    size_t fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) override;
};

// The iconv name of a Windows code page number ("CP1251", "KOI8-R", ...).
const char* iconvName(unsigned codePage);

}  // namespace selk
