// selectCharset: names to code pages, what is stored, and the report line.
#include <gtest/gtest.h>

#include "doubles/memory_platform.h"
#include "irc/charset.h"
#include "platform/native/iconv_codepages.h"
#include "text/calendar_date.h"

namespace selk {
namespace {

class SelectCharset : public ::testing::Test {
protected:
    IconvCodePages codePages;   // ANSI code page 1251 unless a test changes it
    ScopedPlatform scope{{.codePages = &codePages}};
    ConfigTree tree;
};

struct NameCase {
    const char* name;
    int stored;           // volatile.charset afterwards
    const char* report;
};

TEST_F(SelectCharset, NamesSelectAndReport) {
    codePages.ansiCode = 1252;
    const NameCase cases[] = {
        {"UTF-8", 65001, "*** Codepage is utf-8"},
        {"uTf-8", 65001, "*** Codepage is utf-8"},
        {"utf8", 0, "*** Codepage is 1252"},           // not a name, no number: the ANSI page
        {"koi8-r", 0, "*** Codepage is 1252"},
        {"1251", 1251, "*** Codepage is 1251"},
        {"866abc", 866, "*** Codepage is 866"},          // the leading number
        {"Shift_JIS", 932, "*** Codepage is shift_jis"},
        {"932", 932, "*** Codepage is shift_jis"},       // reported by its name either way
        {"ISO-2022-JP", 50220, "*** Codepage is iso-2022-jp"},
        {"ACP", 1252, "*** Codepage is 1252"},           // the ANSI page at selection time
        {"-5", 0, "*** Codepage is 1252"},               // a sign is not a leading digit
        {"99999999999999999999", 2147483647, "*** Codepage is 2147483647"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(selectCharset(tree, c.name), c.report) << c.name;
        EXPECT_EQ(tree.value("options.charset"), c.name) << c.name;
        EXPECT_EQ(tree.at("volatile.charset").intValue(), c.stored) << c.name;
    }
}

TEST_F(SelectCharset, EmptyNameOnlyReports) {
    EXPECT_EQ(selectCharset(tree, ""), "*** Codepage is 1251");   // nothing selected: ANSI
    EXPECT_EQ(tree.find("options.charset"), nullptr);
    selectCharset(tree, "utf-8");
    EXPECT_EQ(selectCharset(tree, ""), "*** Codepage is utf-8");
    EXPECT_EQ(tree.value("options.charset"), "utf-8");
    EXPECT_EQ(tree.at("volatile.charset").intValue(), 65001);
}

TEST_F(SelectCharset, UnknownNameFollowsTheAnsiCodePageAtEachConversion) {
    selectCharset(tree, "no such set");
    EXPECT_EQ(wireCodePage(tree), 1251u);
    codePages.ansiCode = 866;
    EXPECT_EQ(wireCodePage(tree), 866u);
    EXPECT_EQ(selectCharset(tree, ""), "*** Codepage is 866");
}

TEST_F(SelectCharset, LongNamesKeepTheirFirst63Bytes) {
    std::string name = "1251" + std::string(100, 'x');
    selectCharset(tree, name);
    EXPECT_EQ(tree.value("options.charset"), name.substr(0, 63));
    EXPECT_EQ(tree.at("volatile.charset").intValue(), 1251);
}

TEST(FormatDate, FourTwoTwoDigits) {
    EXPECT_EQ(formatDate({2026, 3, 7}), "2026-03-07");
    EXPECT_EQ(formatDate({999, 12, 31}), "0999-12-31");
    EXPECT_EQ(formatDate({0, 0, 0}), "0000-00-00");
}

}  // namespace
}  // namespace selk
