// fitMessage: a PRIVMSG or NOTICE cut so that a server passes it on whole, with
// the sender's prefix in front, within its 512 bytes.
#include <gtest/gtest.h>

#include <string>

#include "irc/message_fit.h"

namespace selk {
namespace {

// "я" is two bytes in UTF-8 and one in code page 1251.
std::string ya(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += "\xd1\x8f";
    return out;
}

struct FitCase {
    const char* description;
    std::string ownNick;
    unsigned codePage;
    std::string line;
    std::string fitted;
};

TEST(FitMessage, CutsWhatTheServerWouldNotPassOnWhole) {
    // With the nick "me" a message leaves room for ":me!" + user (11) "@" host (63)
    // " ": 512 - 80 = 432 bytes with CR LF, 430 without.
    const std::string head = "PRIVMSG #c :";   // 12 bytes
    const FitCase cases[] = {
        {"a short line is unchanged", "me", 65001, head + "hi", head + "hi"},
        {"exactly at the limit", "me", 65001, head + std::string(418, 'a'), head + std::string(418, 'a')},
        {"one byte over loses one byte", "me", 65001, head + std::string(419, 'a'), head + std::string(418, 'a')},
        {"a closing CTCP mark stays the last byte", "me", 65001,
         head + "\x01" "ACTION " + std::string(500, 'a') + "\x01",
         head + "\x01" "ACTION " + std::string(430 - 12 - 9, 'a') + "\x01"},
        {"a character is never split", "me", 65001, "PRIVMSG #ch :" + ya(300), "PRIVMSG #ch :" + ya(208)},
        {"counted in the wire code page", "me", 1251, head + ya(500), head + ya(418)},
        {"a longer nick leaves less room", std::string(30, 'n'), 65001, head + std::string(500, 'a'),
         head + std::string(402 - 12, 'a')},
        {"a huge nick takes half the line at most", std::string(300, 'n'), 65001, head + std::string(500, 'a'),
         head + std::string(254 - 12, 'a')},
        {"too long to be sent at all: left whole", "me", 65001, head + std::string(1100, 'z'),
         head + std::string(1100, 'z')},
        {"only the first line", "me", 65001, head + "one\r\nQUIT :x", head + "one"},
        {"a NUL ends the line too", "me", 65001, head + std::string("one\0two", 7), head + "one"},
        {"the first line decides the cut", "me", 65001, head + std::string(400, 'a') + "\n" + std::string(400, 'b'),
         head + std::string(400, 'a')},
        {"an empty line", "me", 65001, "", ""},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(fitMessage(c.line, c.ownNick, c.codePage), c.fitted);
    }
}

}  // namespace
}  // namespace selk
