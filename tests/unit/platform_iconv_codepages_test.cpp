// IconvCodePages must convert as Windows does: the same cases and the same row
// digests that charset_codepages_win_test checks against Wine's own conversions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/native/iconv_codepages.h"
#include "support/codepage_oracle.h"

namespace selk {
namespace {

using namespace selk::testing;

TEST(IconvCodePages, CasesOfTheTable) {
    IconvCodePages pages;
    for (const std::string& wrong : caseMismatches(pages)) ADD_FAILURE() << wrong;
}

TEST(IconvCodePages, EveryRowMatchesWindows) {
    std::ifstream in("tests/unit/data/windows_codepages.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream recorded;
    recorded << in.rdbuf();
    IconvCodePages pages;
    for (const std::string& wrong : rowMismatches(pages, recorded.str())) ADD_FAILURE() << wrong;
}

TEST(IconvCodePages, FullOutputStopsBeforeACharacterThatDoesNotFit) {
    IconvCodePages pages;
    char out[3];
    EXPECT_EQ(pages.fromUtf16(932, u"a\u3042\u3044", out), 3u);   // 'a' and one pair
    EXPECT_EQ(hexBytes({out, 3}), "6182a0");
    EXPECT_EQ(pages.fromUtf16(65001, u"\u20AC\u20AC", std::span(out, 2)), 0u);
    char16_t units[2];
    EXPECT_EQ(pages.toUtf16(1251, "\xCF\xF0\xE8", units), 2u);
    EXPECT_EQ(pages.toUtf16(1, "x", units), 0u);   // a page iconv does not know
}

TEST(IconvCodePages, AnsiCodePageIsASetting) {
    IconvCodePages pages;
    EXPECT_EQ(pages.ansiCodePage(), 1251u);
    char16_t units[4];
    EXPECT_EQ(hexUnits({units, pages.toUtf16(0, "\xCF", units)}), "041f ");
    pages.ansiCode = 866;
    EXPECT_EQ(hexUnits({units, pages.toUtf16(0, "\x8F", units)}), "041f ");
}

}  // namespace
}  // namespace selk
