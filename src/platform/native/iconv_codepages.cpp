#include "platform/native/iconv_codepages.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace selk {
namespace {

struct Converter {
    iconv_t handle;
    Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
    ~Converter() { if (ok()) iconv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

}  // namespace

const char* iconvName(unsigned codePage) {
    switch (codePage) {
    case 65001: return "UTF-8";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 50220: return "ISO-2022-JP";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 28595: return "ISO-8859-5";
    default: break;
    }
    if (codePage >= 28591 && codePage <= 28606) {
        static char name[16];
        std::snprintf(name, sizeof name, "ISO-8859-%u", codePage - 28590);
        return name;
    }
    static char name[16];
    std::snprintf(name, sizeof name, "CP%u", codePage);
    return name;
}

size_t IconvCodePages::toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) {
    if (codePage == 0) codePage = ansiCodePage();
    Converter cv("UTF-16LE", iconvName(codePage));
    if (!cv.ok()) return 0;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(char16_t);
    while (inLeft > 0 && outLeft >= sizeof(char16_t)) {
        if (iconv(cv.handle, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;
        // An undefined byte (or a cut multi-byte sequence) becomes U+FFFD and is skipped.
        char16_t replacement = 0xFFFD;
        std::memcpy(dst, &replacement, sizeof replacement);
        dst += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    return (dst - reinterpret_cast<char*>(out.data())) / sizeof(char16_t);
}

size_t IconvCodePages::fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) {
    if (codePage == 0) codePage = ansiCodePage();
    Converter cv(iconvName(codePage), "UTF-16LE");
    if (!cv.ok()) return 0;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(char16_t);
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0 && outLeft > 0) {
        if (iconv(cv.handle, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;
        *dst++ = '?';
        --outLeft;
        in += sizeof(char16_t);
        inLeft -= inLeft >= sizeof(char16_t) ? sizeof(char16_t) : inLeft;
    }
    // Stateful encodings (ISO-2022-JP) end with a shift back to ASCII.
    iconv(cv.handle, nullptr, nullptr, &dst, &outLeft);
    return dst - out.data();
}

}  // namespace selk
