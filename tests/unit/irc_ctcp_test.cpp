// handleCtcpRequest under a flood, through the real dispatcher: every request is
// shown, but whoever asks, at most one reply goes out a second and four in any
// 20 seconds, and no reply carries a framing byte of the request back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

struct Request {
    uint32_t at;   // tick count, ms
    std::string line;
};

// count requests of the line, spacing ms apart from tick 0 on.
std::vector<Request> flood(int count, uint32_t spacing, const std::string& line) {
    std::vector<Request> requests;
    for (int i = 0; i < count; ++i) requests.push_back({static_cast<uint32_t>(i) * spacing, line});
    return requests;
}

std::vector<Request> at(std::vector<uint32_t> ticks, const std::string& line) {
    std::vector<Request> requests;
    for (uint32_t tick : ticks) requests.push_back({tick, line});
    return requests;
}

std::vector<Request> operator+(std::vector<Request> a, const std::vector<Request>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lines times(int count, const std::string& line) { return Lines(static_cast<size_t>(count), line); }

TEST(CtcpReplies, AreLimitedAndCarryNoFraming) {
    const std::string ping = ":bob!u@h PRIVMSG me :\x01PING 1\x01";
    const std::string pingCarl = ":carl!u@h PRIVMSG #c :\x01PING 2\x01";
    const std::string version = ":bob!u@h PRIVMSG me :\x01VERSION\x01";
    const std::string pong = "NOTICE bob :\x01PING 1\x01";
    const std::string versionReply = "NOTICE bob :\x01VERSION " + loadString(16454) + " (ru)\x01";
    struct Case {
        const char* description;
        std::vector<Request> requests;
        Lines sent;
        bool finger = true;                 // options.finger
        std::string realName = "Real Name";
    } cases[] = {
        {"300 requests in 3 s: one reply a second", flood(300, 10, ping), times(3, pong)},
        {"one a second for a minute: four in any 20 s", flood(60, 1000, ping), times(12, pong)},
        {"999 ms apart: the second waits", at({0, 999}, ping), {pong}},
        {"1000 ms apart: both", at({0, 1000}, ping), {pong, pong}},
        {"the fifth within 20 s of the first waits", at({0, 1000, 2000, 3000, 19999}, ping), times(4, pong)},
        {"the fifth 20 s after the first goes", at({0, 1000, 2000, 3000, 20000}, ping), times(5, pong)},
        {"a dropped request frees nothing", at({0, 500, 1000}, ping), {pong, pong}},
        {"whoever asks: the budget is shared", at({0}, ping) + at({500}, pingCarl) + at({1000}, version),
         {pong, versionReply}},
        {"every answered keyword counts", at({0}, version) + at({10}, ":bob!u@h PRIVMSG me :\x01TIME\x01"),
         {versionReply}},
        {"requests without a reply take nothing of it",
         at({0}, ":bob!u@h PRIVMSG me :\x01" "CLIENTINFO\x01") + at({1}, ":bob!u@h PRIVMSG #c :\x01" "ACTION x\x01") +
             at({2}, ":bob!u@h PRIVMSG me :\x01" "FINGER\x01") + at({3}, ping),
         {pong}, false},
        {"across the wrap of the tick count", at({0xFFFFFF00u, 0xFFFFFF00u + 999, 0xFFFFFF00u + 1000}, ping),
         {pong, pong}},
        {"the PING echo ends at the request's first framing byte",
         at({0}, ":bob!u@h PRIVMSG me :\x01PING 123\x01\x01VERSION\x01"), {"NOTICE bob :\x01PING 123\x01"}},
        {"a framing byte alone gives an empty echo", at({0}, ":bob!u@h PRIVMSG me :\x01PING \x01x\x01"),
         {"NOTICE bob :\x01PING \x01"}},
        {"the FINGER reply's own texts end before a framing byte", at({0}, ":bob!u@h PRIVMSG me :\x01" "FINGER\x01"),
         {"NOTICE bob :\x01" "FINGER Real (selk@example.org)\x01"}, true, "Real\x01" "ACTION x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.tree.at("options.finger").setValue(c.finger ? "yes" : "no");
        f.tree.at("irc.realname").setValue(c.realName);
        f.registerAs("me");
        f.line(":me!u@h JOIN #c");
        f.forget();
        for (const Request& r : c.requests) {
            f.clock.ticks = r.at;
            f.line(r.line);
        }
        EXPECT_EQ(f.sent(), c.sent);
        // Every request is still shown, answered or not.
        size_t shown = 0;
        for (ChatWindow* w = f.windows->first(); w; w = w->next())
            for (const Printed& p : f.printed(*w)) shown += p.kind == kMessageCtcp || p.kind == kMessageAction;
        EXPECT_EQ(shown, c.requests.size());
    }
}

}  // namespace
}  // namespace selk
