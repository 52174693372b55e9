// Times in the replies 329 (channel created) and 333 (topic set), through the real
// dispatcher: a readable time is shown as local date and time (written by the
// platform's date text, as every date is), anything else as the
// server sent it, so that no date is made up; only 0 is the first of January 1970.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chat/format_text.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

constexpr int kChannelCreated = 16643;   // "*** канал открыт с %s"
constexpr int kTopicSetBy = 16452;       // "*** Топик установлен '%s' в '%s'"

TEST(ReplyTime, ShownAsDateOnlyWhenItIsOne) {
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* description;
        std::string time;
        std::string shown;
    } cases[] = {
        {"zero is the epoch", "0", "01.01.1970 00:00:00"},
        {"zero padded", "000", "01.01.1970 00:00:00"},
        {"an ordinary time", "1700000000", "14.11.2023 22:13:20"},
        {"one second", "1", "01.01.1970 00:00:01"},
        {"negative", "-1", "-1"},
        {"negative time of a real date", "-86400", "-86400"},
        {"a word", "yesterday", "yesterday"},
        {"digits followed by letters", "1700000000abc", "1700000000abc"},
        {"a sign", "+1700000000", "+1700000000"},
        {"a fraction", "1700000000.5", "1700000000.5"},
        {"hexadecimal", "0x10", "0x10"},
        {"empty", "", ""},
        {"beyond a 64-bit number", "99999999999999999999999", "99999999999999999999999"},
        {"beyond the calendar", "9223372036854775807", "9223372036854775807"},
        {"two numbers", "12 34", "12 34"},
        {"a blank before the number", " 5", " 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.registerAs("me");
        f.line(":me!u@h JOIN #c");
        f.forget();
        f.line(":s 329 me #c :" + c.time);
        f.line(":s 333 me #c bob :" + c.time);
        EXPECT_EQ(f.printed("#c"), (std::vector<Printed>{{1, formatString(loadString(kChannelCreated), c.shown)},
                                                         {3, formatString(loadString(kTopicSetBy), "bob", c.shown)}}));
    }
}

}  // namespace
}  // namespace selk
