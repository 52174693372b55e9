// selectCharset: names to code pages, what is stored, and the report line.
#include <gtest/gtest.h>

#include "doubles/memory_platform.h"
#include "irc/charset.h"
#include "irc/charset_selection.h"
#include "platform/native/iconv_codepages.h"
#include "support/irc_fixture.h"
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

// options.charset = 'auto': every conversation is answered in the page its lines
// were last read in, UTF-8 where nothing has told; a page chosen by name wins.
TEST(AutoCharset, EachConversationIsAnsweredInThePageItWasLastReadIn) {
    IrcFixture f;
    IconvCodePages codePages;   // iconv: the bytes Windows would give
    ScopedPlatform scope{{.clock = &f.clock, .codePages = &codePages}};
    f.tree.at("options.detectcharset").setValue("yes");
    EXPECT_EQ(selectCharset(f.tree, "Auto"), "*** Codepage is auto");
    EXPECT_TRUE(charsetIsAuto(f.tree));
    f.registerAs("me");
    // "здравствуйте, как дела" and "привет", as iconv writes them.
    const std::string utf8 = "здравствуйте, как дела";
    const std::string cp1251 = "\xe7\xe4\xf0\xe0\xe2\xf1\xf2\xe2\xf3\xe9\xf2\xe5, \xea\xe0\xea \xe4\xe5\xeb\xe0";
    const std::string koi8 = "\xda\xc4\xd2\xc1\xd7\xd3\xd4\xd7\xd5\xca\xd4\xc5, \xcb\xc1\xcb \xc4\xc5\xcc\xc1";
    const std::string hi = "привет", hi1251 = "\xef\xf0\xe8\xe2\xe5\xf2", hiKoi8 = "\xd0\xd2\xc9\xd7\xc5\xd4";
    f.line(":bob!u@h PRIVMSG #win :" + cp1251);
    f.line(":carol!u@h PRIVMSG me :" + koi8);
    f.line(":dave!u@h PRIVMSG #utf :" + utf8);
    f.line(":erin!u@h PRIVMSG #ascii :plain words only");
    // Each was read right, whatever its page.
    for (const char* channel : {"#win", "#utf"}) {
        ASSERT_NE(f.windows->find(channel), nullptr) << channel;
        EXPECT_NE(f.printed(*f.windows->find(channel)).back().text.find(utf8), std::string::npos) << channel;
    }
    struct Case {
        const char* description;
        std::string line, wire;
    } cases[] = {
        {"a channel heard in cp1251", "PRIVMSG #win :" + hi, "PRIVMSG #win :" + hi1251},
        {"the same in another letter case", "PART #WIN :" + hi, "PART #WIN :" + hi1251},
        {"a query heard in KOI8-R", "PRIVMSG carol :" + hi, "PRIVMSG carol :" + hiKoi8},
        {"a channel heard in UTF-8", "PRIVMSG #utf :" + hi, "PRIVMSG #utf :" + hi},
        {"a channel that heard only ASCII: UTF-8", "PRIVMSG #ascii :" + hi, "PRIVMSG #ascii :" + hi},
        {"a window that has heard nothing: UTF-8", "PRIVMSG #new :" + hi, "PRIVMSG #new :" + hi},
        {"a line without a target: UTF-8", "QUIT :" + hi, "QUIT :" + hi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        f.forget();
        f.connection->sendLine(c.line);
        EXPECT_EQ(f.sent(), std::vector<std::string>{c.wire});
    }
    // Heard again in another page: the answers follow it.
    f.line(":bob!u@h PRIVMSG #win :" + utf8);
    f.forget();
    f.connection->sendLine("PRIVMSG #win :" + hi);
    EXPECT_EQ(f.sent(), std::vector<std::string>{"PRIVMSG #win :" + hi});
    // A page chosen by name is used for every window.
    selectCharset(f.tree, "1251");
    EXPECT_FALSE(charsetIsAuto(f.tree));
    f.forget();
    f.connection->sendLine("PRIVMSG #utf :" + hi);
    f.connection->sendLine("PRIVMSG carol :" + hi);
    EXPECT_EQ(f.sent(), (std::vector<std::string>{"PRIVMSG #utf :" + hi1251, "PRIVMSG carol :" + hi1251}));
}

}  // namespace
}  // namespace selk
