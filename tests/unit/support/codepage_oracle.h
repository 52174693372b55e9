#pragma once
// What Windows does with the code pages the program speaks, shared by the native
// test of IconvCodePages and the Win32 test of the system's own conversions (run
// under Wine): a table of telling cases, and every single byte, every 932 lead/trail
// pair and every BMP unit of each page, digested row by row. The digests are kept in
// tests/unit/data/windows_codepages.txt, written by the Win32 test (--write).
// Header only, so that both build trees can use it.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepages.h"

namespace selk::testing {

inline constexpr unsigned kOracleCodePages[] = {1251, 1252, 866, 20866, 28595, 932, 65001};

struct CodePageCase {
    const char* description;
    unsigned codePage;
    std::string bytes;
    std::u16string units;
    bool toUnits = true;   // bytes -> units holds
    bool toBytes = true;   // units -> bytes holds
};

inline std::vector<CodePageCase> codePageCases() {
    using namespace std::string_literals;
    return {
        {"cp1251 Cyrillic", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
        {"cp1251 undefined 0x98 is U+0098", 1251, "\x98", u"\u0098"},
        {"cp1251 no best fit: A grave is '?'", 1251, "?", u"\u00C0", false, true},
        {"cp1251 euro", 1251, "\x88", u"\u20AC"},
        {"cp1252 undefined bytes are C1 units", 1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {"cp1252 no best fit: Cyrillic is '?'", 1252, "??", u"Пр", false, true},
        {"cp866 Cyrillic", 866, "\x8F\xE0\xA8", u"При"},
        {"cp866 control bytes stay controls", 866, "\x01\x0A\x0D", u"\u0001\u000A\u000D"},
        {"cp866 no best fit: a graphic is not sent as LF", 866, "?", u"\u25D9", false, true},
        {"cp866 no best fit: a note is not sent as CR", 866, "?", u"\u266A", false, true},
        {"cp1251 no best fit: a full-width colon stays out of the command", 1251, "?", u"\uFF1A", false, true},
        {"koi8-r Cyrillic", 20866, "\xF0\xD2\xC9", u"При"},
        {"iso-8859-5 Cyrillic", 28595, "\xBF\xE0\xD8\xA1\xF1", u"ПриЁё"},
        {"iso-8859-5 C1 controls stay controls", 28595, "\x85\x9F", u"\u0085\u009F"},
        {"iso-8859-5 no best fit: e acute is '?'", 28595, "?", u"\u00E9", false, true},
        {"932 hiragana", 932, "\x82\xA0\x82\xA2", u"\u3042\u3044"},
        {"932 half-width katakana", 932, "\xB1", u"\uFF71"},
        {"932 single bytes of its own", 932, "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
        {"932 lead byte cut by the end", 932, "A\x81", u"A\u30FB", true, false},
        {"932 lead byte and NUL", 932, "\x81\0"s, u"\u30FB\0"s, true, false},
        {"932 lead byte and a bad trail: one default character", 932, "\x81\x01" "B", u"\u30FB" u"B", true, false},
        {"932 undefined pair", 932, "\x81\xAD", u"\u30FB", true, false},
        {"932 yen sign is not sent as a backslash", 932, "?", u"\u00A5", false, true},
        {"932 em dash has no round trip", 932, "?", u"\u2014", false, true},
        {"utf-8 pair of surrogates", 65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"utf-8 lone surrogates", 65001, "\xEF\xBF\xBD" "a\xEF\xBF\xBD", u"\xD800" u"a" u"\xDC00", false, true},
        {"utf-8 cut sequence before a letter", 65001, "\xE2\x82" "A", u"\uFFFD" u"A", true, false},
        {"utf-8 stray continuation", 65001, "\x80", u"\uFFFD", true, false},
    };
}

// One row of the full tables: its key ("1251 units 04") and its text.
struct CodePageRow {
    std::string key;
    std::string text;
};

inline std::string hexBytes(std::string_view bytes) {
    std::string s;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        s += b;
    }
    return s;
}

inline std::string hexUnits(std::u16string_view units) {
    std::string s;
    char b[8];
    for (char16_t u : units) {
        std::snprintf(b, sizeof b, "%04x ", static_cast<unsigned>(u));
        s += b;
    }
    return s;
}

inline std::string decodeEntry(CodePages& pages, unsigned cp, std::string_view bytes) {
    char16_t out[8];
    size_t n = pages.toUtf16(cp, bytes, out);
    return hexBytes(bytes) + ":" + hexUnits({out, n}) + "\n";
}

// Every single byte; every unit of the BMP by rows of 256; for 932 every pair whose
// first byte is 0x80 or above, by rows of one first byte.
inline std::vector<CodePageRow> codePageRows(CodePages& pages) {
    std::vector<CodePageRow> rows;
    char key[32];
    for (unsigned cp : kOracleCodePages) {
        std::snprintf(key, sizeof key, "%u bytes", cp);
        CodePageRow singles{key, {}};
        for (int b = 0; b < 256; ++b) singles.text += decodeEntry(pages, cp, std::string(1, static_cast<char>(b)));
        rows.push_back(std::move(singles));
        for (int hi = 0; hi < 256; ++hi) {
            std::snprintf(key, sizeof key, "%u units %02x", cp, hi);
            CodePageRow row{key, {}};
            for (int lo = 0; lo < 256; ++lo) {
                char16_t unit = static_cast<char16_t>(hi << 8 | lo);
                char out[16];
                size_t n = pages.fromUtf16(cp, {&unit, 1}, out);
                row.text += hexUnits({&unit, 1}) + ":" + hexBytes({out, n}) + "\n";
            }
            rows.push_back(std::move(row));
        }
    }
    for (int lead = 0x80; lead < 256; ++lead) {
        std::snprintf(key, sizeof key, "932 pairs %02x", lead);
        CodePageRow row{key, {}};
        for (int trail = 0; trail < 256; ++trail) {
            char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            row.text += decodeEntry(pages, 932, {pair, 2});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// CRC-32 (the zlib polynomial), bit by bit: slow, but the Windows tree has no zlib.
inline uint32_t crc32Of(std::string_view text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : text) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// "KEY<TAB>CRC" lines, as in the data file.
inline std::string digestLine(const CodePageRow& row) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32Of(row.text));
    return row.key + "\t" + crc + "\n";
}

// Each case whose conversion differs, as "description: got ..., want ...".
inline std::vector<std::string> caseMismatches(CodePages& pages) {
    std::vector<std::string> wrong;
    for (const CodePageCase& c : codePageCases()) {
        if (c.toUnits) {
            char16_t units[32];
            std::string got = hexUnits({units, pages.toUtf16(c.codePage, c.bytes, units)});
            if (got != hexUnits(c.units)) wrong.push_back(std::string(c.description) + ": units " + got + ", want " + hexUnits(c.units));
        }
        if (c.toBytes) {
            char bytes[64];
            std::string got = hexBytes({bytes, pages.fromUtf16(c.codePage, c.units, bytes)});
            if (got != hexBytes(c.bytes)) wrong.push_back(std::string(c.description) + ": bytes " + got + ", want " + hexBytes(c.bytes));
        }
    }
    return wrong;
}

// The first rows (at most five) whose digest is not among the recorded lines, each
// with the start of what this side gives.
inline std::vector<std::string> rowMismatches(CodePages& pages, std::string_view recorded) {
    std::vector<std::string> wrong;
    for (const CodePageRow& row : codePageRows(pages)) {
        if (recorded.find(digestLine(row)) != std::string_view::npos) continue;
        wrong.push_back(row.key + " differs; this side gives:\n" + row.text.substr(0, 600));
        if (wrong.size() == 5) break;
    }
    return wrong;
}

}  // namespace selk::testing
