// decodeUtf8 / encodeUtf8: the forgiving rules for broken input, the buffer limits,
// and every valid code point, in the BMP and beyond it, against glibc's iconv as the
// outside oracle.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace selk {
namespace {

struct DecodeCase {
    const char* description;
    std::string bytes;
    std::u16string units;
};

// Counted by sequences: the length given is the number of sequences in bytes.
TEST(DecodeUtf8, BrokenAndOddInputFollowsTheRules) {
    const DecodeCase cases[] = {
        {"two-byte e acute", "\xC3\xA9", u"\u00E9"},
        {"cut pair, next byte starts anew", "\xC3" "A", u"?A"},
        {"cut triple consumes both bytes", "\xE2\x82", u"?"},
        {"cut triple then ASCII", "\xE2\x82" "Z", u"?Z"},
        {"beyond the BMP is a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"beyond the BMP between letters", "a\xF0\x9F\x98\x80" "b", u"a\U0001F600b"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"beyond U+10FFFF is '?'", "\xF4\x90\x80\x80" "x", u"?x"},
        {"the largest four-byte form is '?'", "\xF7\xBF\xBF\xBF", u"?"},
        {"overlong four-byte form of a BMP letter", "\xF0\x80\x81\x81", u"A"},
        {"cut four-byte form", "\xF0\x9F\x98" "a", u"?a"},
        {"stray continuation is Latin-1", "\x80", u"\u0080"},
        {"0xF8..0xFF are Latin-1", "\xF8\xFF", u"\u00F8\u00FF"},
        {"overlong slash accepted", "\xC0\xAF", u"/"},
        {"overlong NUL accepted", "\xE0\x80\x80", std::u16string(1, u'\0')},
        {"surrogate half decoded as is", "\xED\xA0\x80", u"\xD800"},
        {"lead after lead", "\xC3\xC3\xA9", u"?\u00E9"},
        {"euro sign", "\xE2\x82\xAC", u"\u20AC"},
        {"Cyrillic", "\xD0\xBF\xD1\x80", u"пр"},
        {"four-byte cut by a lead", "\xF0\x9F\xC3\xA9", u"?\u00E9"},
    };
    for (const DecodeCase& c : cases) {
        // The span form reads exactly the bytes.
        std::u16string out(16, u'#');
        size_t n = decodeUtf8(c.bytes, out);
        EXPECT_EQ(out.substr(0, n), c.units) << c.description;
        // The -1 form reads up to the NUL and stores it too.
        std::u16string nul(16, u'#');
        size_t m = decodeUtf8(c.bytes.c_str(), -1, nul.data(), nul.size());
        EXPECT_EQ(nul.substr(0, m), c.units + std::u16string(1, u'\0')) << c.description;
    }
}

TEST(DecodeUtf8, CountedLengthCountsSequencesNotBytes) {
    const char text[] = "\xD0\xBF\xD1\x80\xD0\xB8";   // "при": 3 sequences, 6 bytes
    char16_t out[8] = {};
    EXPECT_EQ(decodeUtf8(text, 2, out, 8), 2u);
    EXPECT_EQ(std::u16string(out, 2), u"пр");
    // A counted NUL is a unit like any other; decoding goes on past it.
    const char withNul[] = {'a', '\0', 'b'};
    EXPECT_EQ(decodeUtf8(withNul, 3, out, 8), 3u);
    EXPECT_EQ(std::u16string(out, 3), std::u16string(u"a\0b", 3));
}

TEST(DecodeUtf8, APairIsStoredWholeOrNotAtAll) {
    // One unit of room left: the pair waits, and the bytes read stop before it.
    char16_t out[3] = {u'#', u'#', u'#'};
    size_t consumed = 0;
    EXPECT_EQ(decodeUtf8(std::string_view("a\xF0\x9F\x98\x80"), std::span(out, 2), &consumed), 1u);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(out[1], u'#');
    EXPECT_EQ(decodeUtf8(std::string_view("a\xF0\x9F\x98\x80"), std::span(out, 3), &consumed), 3u);
    EXPECT_EQ(consumed, 5u);
    // A counted decode counts the pair as one sequence.
    const char text[] = "\xF0\x9F\x98\x80z";
    EXPECT_EQ(decodeUtf8(text, 1, out, 3), 2u);
    EXPECT_EQ(std::u16string(out, 2), u"\U0001F600");
}

TEST(DecodeUtf8, FullOutputStopsWithoutTerminating) {
    char16_t out[3] = {u'#', u'#', u'#'};
    EXPECT_EQ(decodeUtf8("abc", -1, out, 2), 2u);
    EXPECT_EQ(out[2], u'#');
    EXPECT_EQ(std::u16string(out, 2), u"ab");
    EXPECT_EQ(decodeUtf8("abc", -1, out, 3), 3u);   // the NUL does not fit
    EXPECT_EQ(std::u16string(out, 3), u"abc");
    EXPECT_EQ(decodeUtf8("abc", -1, out, 0), 0u);
    size_t consumed = 0;
    EXPECT_EQ(decodeUtf8(std::string_view("\xD0\xBF\xD1\x80"), std::span(out, 1), &consumed), 1u);
    EXPECT_EQ(consumed, 2u);
}

struct EncodeCase {
    const char* description;
    std::u16string units;
    size_t capacity;
    std::string bytes;
};

TEST(EncodeUtf8, UnitsAndCapacity) {
    const EncodeCase cases[] = {
        {"e acute", u"\u00E9", 8, "\xC3\xA9"},
        {"euro sign", u"\u20AC", 8, "\xE2\x82\xAC"},
        {"euro sign in two bytes stores nothing", u"\u20AC", 2, ""},
        {"a unit that does not fit stops everything after it", u"a\u20ACb", 3, "a"},
        {"a surrogate pair is the four bytes of its code point", u"\xD83D\xDE00", 8, "\xF0\x9F\x98\x80"},
        {"a pair that does not fit whole stores nothing", u"a\xD83D\xDE00", 4, "a"},
        {"a lone high half on its own", u"\xD83D" u"a", 8, "\xED\xA0\xBD" "a"},
        {"a lone low half on its own", u"\xDE00\xD83D", 8, "\xED\xB8\x80\xED\xA0\xBD"},
        {"halves in the wrong order are not a pair", u"\xDE00\xD83D" u"x", 8, "\xED\xB8\x80\xED\xA0\xBD" "x"},
        {"U+07FF is two bytes, U+0800 three", u"\u07FF\u0800", 8, "\xDF\xBF\xE0\xA0\x80"},
        {"capacity zero", u"a", 0, ""},
    };
    for (const EncodeCase& c : cases) {
        std::string out(16, '#');
        size_t n = encodeUtf8(c.units.data(), static_cast<ptrdiff_t>(c.units.size()), out.data(), c.capacity);
        EXPECT_EQ(out.substr(0, n), c.bytes) << c.description;
    }
}

TEST(EncodeUtf8, NulTerminatedFormCountsAndStopsAfterTheNul) {
    const char16_t text[] = {u'\u00E9', 0, u'x', 0};
    char out[8];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(encodeUtf8(text, -1, out, sizeof out), 3u);
    EXPECT_EQ(std::string(out, 4), std::string("\xC3\xA9\0#", 4));
    EXPECT_EQ(encodeUtf8(text, -1, out, 2), 2u);   // the NUL did not fit: not terminated
}

// iconv's UTF-8 for one UTF-16 unit; empty when iconv refuses it.
std::string iconvUtf8(iconv_t cd, char16_t unit) {
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t inLeft = 2, outLeft = sizeof out;
    if (iconv(cd, &ip, &inLeft, &op, &outLeft) == static_cast<size_t>(-1)) return {};
    return std::string(out, op);
}

TEST(Utf8AgainstIconv, EveryBmpCodePointEncodesAsIconvAndDecodesBack) {
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int checked = 0;
    for (unsigned cp = 0; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;   // halves: no UTF-8 of their own
        char16_t unit = static_cast<char16_t>(cp);
        std::string expected = iconvUtf8(cd, unit);
        ASSERT_FALSE(expected.empty()) << std::hex << cp;
        char bytes[4];
        size_t n = encodeUtf8(&unit, 1, bytes, sizeof bytes);
        ASSERT_EQ(std::string(bytes, n), expected) << std::hex << cp;
        char16_t back[2] = {};
        ASSERT_EQ(decodeUtf8(expected, back), 1u) << std::hex << cp;
        ASSERT_EQ(back[0], unit) << std::hex << cp;
        ++checked;
    }
    iconv_close(cd);
    EXPECT_EQ(checked, 0x10000 - 0x800);
}

// iconv between UTF-16LE units and UTF-8 bytes, whole.
std::string iconvWhole(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(in.size() * 2 + 16, '\0');
    char* ip = const_cast<char*>(in.data());
    char* op = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &ip, &inLeft, &op, &outLeft), static_cast<size_t>(-1));
    out.resize(op - out.data());
    iconv_close(cd);
    return out;
}

TEST(Utf8AgainstIconv, EveryCodePointBeyondTheBmpIsAPairBothWays) {
    std::u16string pairs;
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; ++cp) {
        pairs.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        pairs.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
    std::string_view units(reinterpret_cast<const char*>(pairs.data()), pairs.size() * 2);
    std::string expected = iconvWhole("UTF-8", "UTF-16LE", units);
    std::string utf8 = utf16ToUtf8(pairs);
    ASSERT_EQ(utf8.size(), expected.size());
    EXPECT_TRUE(utf8 == expected);
    std::u16string back = utf8ToUtf16(expected);
    EXPECT_TRUE(back == pairs);
    // And iconv reads the program's UTF-8 back as the same units.
    EXPECT_TRUE(iconvWhole("UTF-16LE", "UTF-8", utf8) == std::string(units));
}

TEST(Utf8AgainstIconv, WholeStringsRoundTrip) {
    std::u16string all;
    for (unsigned cp = 1; cp <= 0xFFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) all.push_back(static_cast<char16_t>(cp));
    std::string utf8 = utf16ToUtf8(all);
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string expected(all.size() * 3, '\0');
    char* ip = reinterpret_cast<char*>(all.data());
    char* op = expected.data();
    size_t inLeft = all.size() * 2, outLeft = expected.size();
    ASSERT_NE(iconv(cd, &ip, &inLeft, &op, &outLeft), static_cast<size_t>(-1));
    expected.resize(op - expected.data());
    iconv_close(cd);
    EXPECT_EQ(utf8, expected);
    EXPECT_EQ(utf8ToUtf16(utf8), all);
}

}  // namespace
}  // namespace selk
