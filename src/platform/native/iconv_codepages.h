#pragma once
// Code page conversions through glibc's iconv, made to agree with Windows'
// MultiByteToWideChar (flags 0) and WideCharToMultiByte (WC_NO_BEST_FIT_CHARS):
// - single-byte pages: a byte the page leaves undefined is the UTF-16 unit of the
//   same value, both ways (cp1251 0x98 <-> U+0098);
// - 932: 0x80, 0xA0, 0xFD..0xFF are U+0080, U+F8F0..U+F8F3; a lead byte with a trail
//   that forms no character is one U+30FB (with its trail, unless that is NUL or
//   missing); only characters that convert back unchanged are sent, so glibc's
//   one-way extras (U+00A5 -> 0x5C, U+2014 -> 0x815C, ...) become '?';
// - 65001: a malformed sequence is one U+FFFD per maximal subpart, a lone surrogate
//   is sent as U+FFFD;
// - otherwise an undefined byte is U+FFFD and an unmappable character '?'.
#include <map>
#include <memory>
#include <string>

#include "platform/codepages.h"

namespace selk {

struct IconvConverter;

class IconvCodePages final : public CodePages {
public:
    IconvCodePages();
    ~IconvCodePages() override;
    IconvCodePages(const IconvCodePages&) = delete;
    IconvCodePages& operator=(const IconvCodePages&) = delete;

    unsigned ansiCode = 1251;   // natively the ANSI code page is a setting
    unsigned ansiCodePage() override { return ansiCode; }
    size_t toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) override;
    size_t fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) override;

private:
    // Opened once per code page and direction; null when iconv lacks the page.
    IconvConverter* decoder(unsigned codePage);
    IconvConverter* encoder(unsigned codePage);
    size_t encodeUnit(unsigned codePage, char16_t unit, char* out);

    std::map<unsigned, std::unique_ptr<IconvConverter>> decoders_, encoders_;
};

// The iconv name of a Windows code page number ("CP1251", "KOI8-R", ...).
std::string iconvName(unsigned codePage);

}  // namespace selk
