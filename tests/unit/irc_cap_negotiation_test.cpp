// The capability negotiation through the real connection and dispatcher: each row
// is a rule of the negotiation, the server's lines, and what the client must send
// (and what it must have switched on) after them.
#include <gtest/gtest.h>

#include <functional>

#include "irc/cap_negotiation.h"
#include "irc/sasl.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

struct Rule {
    const char* sentence;          // the rule, in the negotiation's own words
    std::function<void(IrcFixture&)> setup;
    Lines server;                  // after the client's CAP LS 302, USER, NICK
    Lines sent;                    // what the client sends after those lines
    std::vector<Cap> on, off;      // switched on / left off afterwards
    bool registered = false;       // the server's 001 is among its lines
};

void withSasl(IrcFixture& f) {
    f.tree.at("server.0.sasl").setValue("plain");
    f.tree.at("server.0.sasl.user").setValue("account");
    f.tree.at("server.0.sasl.pass").setValue("pw");
}

TEST(CapNegotiation, EveryRuleOfTheNegotiationHoldsOnTheRealConnection) {
    const std::string s = ":irc.example.net CAP * ";
    const Rule rules[] = {
        {"Upon connecting ... clients SHOULD send CAP LS [version] ... Following this, the client MUST send the "
         "standard NICK and USER IRC commands.",
         nullptr, {}, {}, {}, {}},
        {"all but the last reply MUST have a parameter containing only an asterisk (*) ... so that it can delay "
         "capability negotiation until it has seen all available server capabilities",
         nullptr,
         {s + "LS * :multi-prefix extended-join", s + "LS * :unknown/thing", s + "LS :server-time"},
         {"CAP REQ :multi-prefix extended-join server-time"}, {}, {}},
        {"The ACK subcommand ... let the client know that their requested capabilities have been enabled.",
         nullptr,
         {s + "LS :multi-prefix server-time", s + "ACK :multi-prefix server-time "},
         {"CAP REQ :multi-prefix server-time", "CAP END"}, {Cap::multiPrefix, Cap::serverTime}, {}},
        {"The capability identifier set must be accepted as a whole, or rejected entirely. ... The server MUST NOT "
         "make any change to any capabilities if it replies with a NAK subcommand.",
         nullptr,
         {s + "LS :multi-prefix server-time", s + "NAK :multi-prefix server-time"},
         {"CAP REQ :multi-prefix server-time", "CAP END"}, {}, {Cap::multiPrefix, Cap::serverTime}},
        {"If a capability is sent multiple times, the last one received takes priority.",
         withSasl,
         {s + "LS :sasl=EXTERNAL batch sasl=PLAIN"},
         {"CAP REQ :batch sasl"}, {}, {}},
        {"The full capability name MUST be treated as an opaque identifier.",
         nullptr,
         {s + "LS :znc.in/server-time-iso SERVER-TIME example.org/multi-prefix"},
         {"CAP END"}, {}, {Cap::serverTime, Cap::multiPrefix}},
        {"Clients MUST NOT request this capability (CAP REQ). [sts; a plain link's duration alone is no policy]",
         nullptr,
         {s + "LS :sts=duration=300 away-notify", s + "ACK :away-notify"},
         {"CAP REQ :away-notify", "CAP END"}, {Cap::awayNotify}, {}},
        {"CAP END ... signals to the server that capability negotiation is complete: once SASL is done, not "
         "before",
         withSasl,
         {s + "LS :sasl=PLAIN echo-message", s + "ACK :echo-message sasl", "AUTHENTICATE +",
          ":irc.example.net 903 second :SASL authentication successful"},
         {"CAP REQ :echo-message sasl", "AUTHENTICATE PLAIN", "AUTHENTICATE YWNjb3VudABhY2NvdW50AHB3", "CAP END"},
         {Cap::echoMessage, Cap::sasl}, {}},
        {"The client MUST be able to use the CAP command anytime, even after registration.",
         nullptr,
         {s + "LS :batch", s + "ACK :batch", ":irc.example.net 001 second :Welcome",
          ":irc.example.net CAP second NEW :away-notify chghost weird/new",
          ":irc.example.net CAP second ACK :away-notify chghost"},
         {"CAP REQ :batch", "CAP END", "CAP REQ :away-notify chghost"},
         {Cap::batch, Cap::awayNotify, Cap::chghost}, {}, true},
        {"Upon receiving a CAP DEL message, the client MUST treat the listed capabilities cancelled and no longer "
         "available. Clients SHOULD NOT send CAP REQ messages to cancel the capabilities in CAP DEL",
         nullptr,
         {s + "LS :away-notify server-time", s + "ACK :away-notify server-time",
          ":irc.example.net 001 second :Welcome", ":irc.example.net CAP second DEL :server-time"},
         {"CAP REQ :away-notify server-time", "CAP END"}, {Cap::awayNotify}, {Cap::serverTime}, true},
        {"Clients MUST gracefully handle situations when the server removes support for any capability. [and] "
         "Servers MUST NOT send CAP DEL to disable this capability, and clients MUST ignore any attempts to do so. "
         "[sts]",
         nullptr,
         {s + "LS :batch", s + "ACK :batch", ":irc.example.net CAP second DEL :sts never-offered",
          ":irc.example.net CAP second DEL :batch batch"},
         {"CAP REQ :batch", "CAP END"}, {}, {Cap::batch}},
        {"If the server does not support capability negotiation, then registration will complete immediately",
         nullptr,
         {":irc.example.net 001 second :Welcome", ":irc.example.net 376 second :End of MOTD"},
         {}, {}, {}, true},
        {"... or answers the CAP it does not know with 421, which the client does not show",
         nullptr,
         {":irc.example.net 421 * CAP :Unknown command", ":irc.example.net 001 second :Welcome"},
         {}, {}, {}, true},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.sentence);
        IrcFixture f;
        if (rule.setup) rule.setup(f);
        f.connect();
        Lines registration{"CAP LS 302", "USER selk localhost irc.example.net :Real Name", "NICK first"};
        EXPECT_EQ(f.sent(), registration);
        f.forget();
        for (const std::string& line : rule.server) f.line(line);
        EXPECT_EQ(f.sent(), rule.sent);
        for (Cap cap : rule.on) EXPECT_TRUE(f.connection->caps().has(cap)) << capName(cap);
        for (Cap cap : rule.off) EXPECT_FALSE(f.connection->caps().has(cap)) << capName(cap);
        EXPECT_TRUE(f.connection->connected());
        EXPECT_EQ(f.connection->ownNick(), rule.registered ? "second" : "");
        // Nothing of the negotiation is shown.
        for (const Printed& p : f.printed(f.status()))
            EXPECT_TRUE(p.text.find("CAP") == std::string::npos) << p.text;
    }
}

TEST(CapNegotiation, AServerThatKeepsTheNegotiationOpenGetsCapEndAfter20Seconds) {
    struct Case {
        const char* description;
        Lines server;
    };
    const Case cases[] = {
        {"the list never ends", {":irc.example.net CAP * LS * :multi-prefix"}},
        {"the request is never answered", {":irc.example.net CAP * LS :multi-prefix"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.connect();
        for (const std::string& line : c.server) f.line(line);
        f.forget();
        f.clock.ticks += kCapAnswerLimitMs - 1;
        checkCapDeadline(*f.connection);
        EXPECT_TRUE(f.sent().empty());
        f.clock.ticks += 1;
        checkCapDeadline(*f.connection);
        EXPECT_EQ(f.sent(), Lines{"CAP END"});
        // Once only, and a late answer asks for nothing more.
        f.clock.ticks += kCapAnswerLimitMs;
        checkCapDeadline(*f.connection);
        f.line(":irc.example.net CAP * ACK :multi-prefix");
        EXPECT_EQ(f.sent(), Lines{"CAP END"});
    }
}

TEST(CapNegotiation, RequestLinesFit510Bytes) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) names.push_back("example.org/capability-" + std::to_string(i));
    std::vector<std::string_view> views(names.begin(), names.end());
    Lines lines = capRequestLines(views);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), kCapLineLimit);
        ASSERT_TRUE(line.starts_with("CAP REQ :"));
        joined += (joined.empty() ? "" : " ") + line.substr(9);
    }
    std::string expected;
    for (const std::string& name : names) expected += (expected.empty() ? "" : " ") + name;
    EXPECT_EQ(joined, expected);
    EXPECT_TRUE(capRequestLines({}).empty());
}

}  // namespace
}  // namespace selk
