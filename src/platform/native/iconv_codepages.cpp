// glibc's iconv does the table work; the rules around it (what an undefined byte or
// an unmappable character becomes) are Windows', checked under Wine by
// tests/win/charset_codepages_win_test.cpp against the same data as
// tests/unit/charset_codepages_test.cpp.
#include "platform/native/iconv_codepages.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace selk {

// Owns one iconv descriptor. A failed open is kept as the handle -1, which ok() reports and the
// destructor must not close. Copying is deleted because two owners would close the same descriptor
// twice.
struct IconvConverter {
    iconv_t handle;
    IconvConverter(const std::string& to, const std::string& from) : handle(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvConverter() { if (ok()) iconv_close(handle); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;
    bool ok() const { return handle != reinterpret_cast<iconv_t>(-1); }
    // With no buffers given, iconv only returns the descriptor to its initial shift state,
    // dropping what an earlier failed conversion left behind.
    void reset() { iconv(handle, nullptr, nullptr, nullptr, nullptr); }
};

namespace {

constexpr unsigned kShiftJis = 932;
constexpr unsigned kUtf8 = 65001;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kShiftJisDefault = 0x30FB;   // 932's default character (katakana middle dot)

// The kind chooses what stands in for bytes iconv refuses, and whether fromUtf16 encodes unit by
// unit or hands iconv the whole text.
enum class PageKind { singleByte, shiftJis, utf8, other };

bool isSingleByte(unsigned cp) {
    return (cp >= 437 && cp <= 869) || cp == 874 || (cp >= 1250 && cp <= 1258) || cp == 20866 ||
           cp == 21866 || (cp >= 28591 && cp <= 28606);
}

PageKind kindOf(unsigned cp) {
    if (cp == kUtf8) return PageKind::utf8;
    if (cp == kShiftJis) return PageKind::shiftJis;
    return isSingleByte(cp) ? PageKind::singleByte : PageKind::other;
}

// Single bytes Windows gives to 932 although the JIS tables leave them free.
constexpr std::pair<unsigned char, char16_t> kShiftJisSingles[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

// The gap from 0xA0 to 0xDF is no lead: the half-width katakana there are single bytes.
bool isShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The bytes of the longest start of a well-formed UTF-8 sequence at p (at least 1):
// that many bytes become one U+FFFD.
size_t maximalSubpart(const unsigned char* p, size_t left) {
    unsigned char lead = p[0];
    // The number of continuation bytes the lead calls for. It is 0 for ASCII, stray continuation
    // bytes, 0xC0, 0xC1 and anything above 0xF4, so such a byte is used up alone.
    int need = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    size_t n = 1;
    // For E2 82 41 the lead needs two more bytes: 82 fits, 41 does not, so n is 2 and 41 is
    // decoded afresh as a letter. For ED A0 the narrowed range refuses A0 at once and n stays 1.
    for (int k = 0; k < need && n < left; ++k, ++n) {
        unsigned char b = p[n];
        unsigned char lo = 0x80, hi = 0xBF;
        if (k == 0) {   // the second byte's range excludes overlongs, surrogates and > U+10FFFF
            if (lead == 0xE0) lo = 0xA0;
            else if (lead == 0xED) hi = 0x9F;
            else if (lead == 0xF0) lo = 0x90;
            else if (lead == 0xF4) hi = 0x8F;
        }
        if (b < lo || b > hi) break;
    }
    return n;
}

// What Windows stores for the bytes at p that iconv refused; returns the bytes used.
size_t undefinedBytes(PageKind kind, const unsigned char* p, size_t left, char16_t* unit) {
    switch (kind) {
    // The byte's own value becomes the unit, so a refused 0x81 gives U+0081; encodeUnit has the
    // matching way back.
    case PageKind::singleByte:
        *unit = p[0];
        return 1;
    case PageKind::shiftJis:
        for (auto [byte, value] : kShiftJisSingles)
            if (p[0] == byte) { *unit = value; return 1; }
        *unit = kShiftJisDefault;
        // A lead byte takes its trail byte with it, so the pair gives one default character. A
        // trail of 0 is left for the next round, which keeps the NUL in the text.
        return isShiftJisLead(p[0]) && left >= 2 && p[1] != 0 ? 2 : 1;
    case PageKind::utf8:
        *unit = kReplacement;
        return maximalSubpart(p, left);
    case PageKind::other:
        break;
    }
    *unit = kReplacement;
    return 1;
}

// Converts one piece from a fresh state and returns the bytes written, even when it failed. Input
// left over counts as failure. A positive iconv result, meaning irreversible conversions, does
// not, which is why encodeUnit converts back and compares.
size_t convert(IconvConverter& cv, const char* in, size_t inSize, char* out, size_t outSize, bool* failed) {
    char* src = const_cast<char*>(in);
    char* dst = out;
    size_t outLeft = outSize;
    cv.reset();
    *failed = iconv(cv.handle, &src, &inSize, &dst, &outLeft) == static_cast<size_t>(-1) || inSize != 0;
    return outSize - outLeft;
}

// Writes 1 to 4 bytes, so out needs room for 4. U+20AC takes the three-byte branch and gives E2 82
// AC.
size_t putUtf8(uint32_t cp, char* out) {
    if (cp < 0x80) { out[0] = static_cast<char>(cp); return 1; }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-16 to UTF-8 as Windows writes it: pairs combined, a lone half as U+FFFD.
size_t windowsUtf8(std::u16string_view text, std::span<char> out) {
    size_t stored = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1])) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHigh(text[i]) || isLow(text[i])) {
            cp = kReplacement;
        }
        char bytes[4];
        size_t n = putUtf8(cp, bytes);
        // Stops before a character that does not fit whole, so the output never ends inside a
        // sequence.
        if (out.size() - stored < n) break;
        std::memcpy(out.data() + stored, bytes, n);
        stored += n;
    }
    return stored;
}

}  // namespace

std::string iconvName(unsigned codePage) {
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
    default: break;
    }
    // The ISO pages are numbered in a row: 28595 - 28590 = 5 gives ISO-8859-5.
    if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

IconvCodePages::IconvCodePages() = default;
IconvCodePages::~IconvCodePages() = default;

// Opens the converter on first use and keeps it in decoders_, which owns it. A failed open is kept
// too, so an unknown page is not tried again and gives nullptr each time. The byte order is named
// in UTF-16LE so that iconv writes no byte order mark.
IconvConverter* IconvCodePages::decoder(unsigned codePage) {
    auto& slot = decoders_[codePage];
    if (!slot) slot = std::make_unique<IconvConverter>("UTF-16LE", iconvName(codePage));
    return slot->ok() ? slot.get() : nullptr;
}

IconvConverter* IconvCodePages::encoder(unsigned codePage) {
    auto& slot = encoders_[codePage];
    if (!slot) slot = std::make_unique<IconvConverter>(iconvName(codePage), "UTF-16LE");
    return slot->ok() ? slot.get() : nullptr;
}

size_t IconvCodePages::toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) {
    if (codePage == 0) codePage = ansiCodePage();
    IconvConverter* cv = decoder(codePage);
    if (!cv) return 0;
    PageKind kind = kindOf(codePage);
    cv->reset();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(char16_t);
    // iconv runs until it finishes or meets bytes it refuses, moving in and dst along. Each
    // refusal stores one unit from undefinedBytes and the loop goes on behind the bytes it used.
    // If iconv refuses 0x81 on a single-byte page, 41 81 42 becomes 0041 0081 0042.
    while (inLeft > 0 && outLeft >= sizeof(char16_t)) {
        if (iconv(cv->handle, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
        // The next character does not fit, such as a surrogate pair with one unit of room left.
        // Other errors, including a sequence cut off by the end of the input, are replaced below.
        if (errno == E2BIG) break;
        char16_t unit;
        size_t used = undefinedBytes(kind, reinterpret_cast<const unsigned char*>(in), inLeft, &unit);
        std::memcpy(dst, &unit, sizeof unit);
        dst += sizeof unit;
        outLeft -= sizeof unit;
        in += used;
        inLeft -= used;
        cv->reset();
    }
    return (dst - reinterpret_cast<char*>(out.data())) / sizeof(char16_t);
}

// One unit in a stateless code page; only what converts back unchanged counts, as
// with WC_NO_BEST_FIT_CHARS. Returns the bytes written to out (at most 8).
size_t IconvCodePages::encodeUnit(unsigned codePage, char16_t unit, char* out) {
    // ASCII bypasses iconv, whatever its table for the page says about these values.
    if (unit < 0x80) { out[0] = static_cast<char>(unit); return 1; }
    PageKind kind = kindOf(codePage);
    bool failed = true;
    size_t n = 0;
    if (IconvConverter* enc = encoder(codePage))
        n = convert(*enc, reinterpret_cast<const char*>(&unit), sizeof unit, out, 8, &failed);
    if (!failed) {
        char16_t back[2];
        bool backFailed = true;
        // The decoder is used without a null check here and below: fromUtf16 calls this only after
        // both converters have opened.
        size_t m = convert(*decoder(codePage), out, n, reinterpret_cast<char*>(back), sizeof back, &backFailed);
        if (!backFailed && m == sizeof(char16_t) && back[0] == unit) return n;
    }
    // Asks the decoder whether the byte is undefined. Only a refusal lets it stand for the unit; a
    // defined byte would read back as some other character.
    if (kind == PageKind::singleByte && unit < 0x100) {
        // A byte the page leaves undefined stands for the unit of the same value.
        char byte = static_cast<char>(unit);
        char16_t back[2];
        bool byteFailed = false;
        convert(*decoder(codePage), &byte, 1, reinterpret_cast<char*>(back), sizeof back, &byteFailed);
        if (byteFailed) { out[0] = byte; return 1; }
    }
    // The way back for the single bytes undefinedBytes maps by table: U+F8F0 is stored as 0xA0
    // again.
    if (kind == PageKind::shiftJis)
        for (auto [byte, value] : kShiftJisSingles)
            if (unit == value) { out[0] = static_cast<char>(byte); return 1; }
    out[0] = '?';
    return 1;
}

size_t IconvCodePages::fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) {
    if (codePage == 0) codePage = ansiCodePage();
    if (codePage == kUtf8) return windowsUtf8(text, out);
    IconvConverter* enc = encoder(codePage);
    if (!enc || !decoder(codePage)) return 0;
    // Units go one at a time, so a surrogate pair is never seen whole and becomes two '?'.
    if (kindOf(codePage) != PageKind::other) {
        size_t stored = 0;
        for (char16_t unit : text) {
            char bytes[8];
            size_t n = encodeUnit(codePage, unit, bytes);
            if (out.size() - stored < n) break;
            std::memcpy(out.data() + stored, bytes, n);
            stored += n;
        }
        return stored;
    }
    // Stateful and other pages: iconv over the whole text, '?' for what it refuses.
    enc->reset();
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(char16_t);
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0 && outLeft > 0) {
        if (iconv(enc->handle, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
        // Only a full output ends the loop here; a refused character is replaced by '?' and
        // skipped.
        if (errno == E2BIG) break;
        *dst++ = '?';
        --outLeft;
        // Skips one UTF-16 unit, or what is left if that is less, so inLeft cannot wrap below
        // zero.
        size_t skip = std::min(inLeft, sizeof(char16_t));
        in += skip;
        inLeft -= skip;
    }
    // Stateful encodings (ISO-2022-JP) end with a shift back to ASCII.
    iconv(enc->handle, nullptr, nullptr, &dst, &outLeft);
    return dst - out.data();
}

}  // namespace selk
