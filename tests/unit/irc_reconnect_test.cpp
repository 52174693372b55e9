// Staying connected: the wait after a lost link, what keeps the client away, the
// countdown and its cancelling, and joining the open channels again with their keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "chat/format_text.h"
#include "irc/connection_messages.h"
#include "irc/join_lines.h"
#include "irc/reconnect.h"
#include "platform/window_messages.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

std::string text(int number) { return loadString(number); }
std::string text(int number, int value) { return formatString(loadString(number), value); }

// A fixture that wants to come back, registered as "me".
struct Reconnecting : IrcFixture {
    Reconnecting() {
        tree.at("options.reconnect").setValue("yes");
        registerAs("me");
    }
    void close() { handleSocketEvent(*connection, socket.handle(), kSocketClose); }
    // The countdown's end, as the timer sees it, and the connect it posts carried out.
    bool countdownConnects() {
        clock.ticks = connection->reconnectState().due;
        int before = host.connectCommands;
        connection->checkReconnect();
        if (host.connectCommands == before) return false;
        connect();
        return true;
    }
    uint32_t waitAfterLoss() { return connection->reconnectState().due - clock.ticks; }
    // The wait after the loss lies between base and base plus its jitter.
    void expectWait(uint32_t base) {
        EXPECT_TRUE(connection->reconnectState().pending);
        EXPECT_GE(waitAfterLoss(), base);
        EXPECT_LT(waitAfterLoss(), base + base / 10);
    }
};

TEST(ReconnectDelay, DoublesUpToTenMinutesAndStartsOverOnlyAfterALastingRegistration) {
    ReconnectState state;
    std::vector<uint32_t> waits;
    for (int i = 0; i < 9; ++i) waits.push_back(takeReconnectDelay(state, 1000, 0.0));
    EXPECT_EQ(waits, (std::vector<uint32_t>{10000, 20000, 40000, 80000, 160000, 320000, 600000, 600000, 600000}));

    struct Case {
        uint32_t lasted;
        uint32_t wait;
    };
    for (Case c : {Case{59999, 600000}, Case{60000, 10000}, Case{3600000, 10000}}) {
        SCOPED_TRACE(c.lasted);
        ReconnectState s;
        s.nextDelayMs = kReconnectMaxDelayMs;
        s.registered = true;
        s.registeredAt = 0xFFFFFF00u;   // across the tick wrap
        EXPECT_EQ(takeReconnectDelay(s, 0xFFFFFF00u + c.lasted, 0.0), c.wait);
    }
    // The jitter adds at most a tenth.
    for (double jitter : {0.0, 0.5, 0.999, 7.0, -1.0}) {
        ReconnectState s;
        uint32_t wait = takeReconnectDelay(s, 0, jitter);
        EXPECT_GE(wait, 10000u);
        EXPECT_LT(wait, 11000u);
    }
}

TEST(ReconnectDelay, BanWordsOfServersAreRecognised) {
    struct Case {
        const char* error;
        bool ban;
    };
    const Case cases[] = {
        {"Closing Link: me[127.0.0.1] (You are banned from this server)", true},
        {"Closing Link: me (K-Lined: spam)", true},
        {"Closing Link: 127.0.0.1 (G-LINED)", true},
        {"Closing link: (Z-lined)", true},
        {"You have been AKILLed", true},
        {"Closing Link: me (Ping timeout: 240 seconds)", false},
        {"Closing connection: me[localhost] (Server going down)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(namesBan(c.error), c.ban) << c.error;
}

TEST(Reconnect, ALostLinkCountsDownAndComesBackOnlyWhenDue) {
    Reconnecting f;
    f.close();
    EXPECT_FALSE(f.connection->connected());
    ASSERT_TRUE(f.connection->reconnectState().pending);
    f.expectWait(10000);
    uint32_t wait = f.waitAfterLoss();
    std::vector<Printed> shown = f.printed(f.status());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (Printed{3, text(16742, static_cast<int>((wait + 999) / 1000))}));

    f.clock.ticks += wait - 1;
    f.connection->checkReconnect();
    EXPECT_EQ(f.host.connectCommands, 0);
    f.clock.ticks += 1;
    f.connection->checkReconnect();
    f.connection->checkReconnect();
    EXPECT_EQ(f.host.connectCommands, 1);
    EXPECT_FALSE(f.connection->reconnectState().pending);
}

TEST(Reconnect, FailedAttemptsWaitTwiceAsLongAndALastingLinkStartsOver) {
    Reconnecting f;
    f.close();
    f.expectWait(10000);
    // The server refuses each attempt: every failure counts down again, longer.
    f.socket.connectError = 0;
    for (int i = 0; i < 3; ++i) {
        f.clock.ticks = f.connection->reconnectState().due;
        f.connection->checkReconnect();
        f.connection->connect();
        handleLookupDone(*f.connection, f.socket.lookup, 0);
        handleSocketEvent(*f.connection, f.socket.handle(), kSocketConnect | 10061 << 16);
        f.expectWait(20000u << i);
    }

    // A registration that lasts a minute starts the wait over; a short one does not.
    ASSERT_TRUE(f.countdownConnects());
    f.line(":irc.example.net 001 me :Welcome");
    f.clock.ticks += 30000;
    f.close();
    f.expectWait(160000);
    ASSERT_TRUE(f.countdownConnects());
    f.line(":irc.example.net 001 me :Welcome");
    f.clock.ticks += 60000;
    f.close();
    f.expectWait(10000);
}

struct StayAway {
    const char* description;
    void (*end)(Reconnecting&);
    bool noticeShown;   // "no reconnect" told
};

TEST(Reconnect, NoComingBackAfterTheUserEndedTheLinkOrTheServerBannedTheClient) {
    const StayAway cases[] = {
        {"the user disconnects", [](Reconnecting& f) { f.connection->disconnectByUser(); }, false},
        {"the user's QUIT, then the close",
         [](Reconnecting& f) {
             f.connection->sendLine("quit :gone");
             f.close();
         },
         false},
        {"the user's QUIT typed with a space after the slash, then the close",
         [](Reconnecting& f) {
             f.connection->sendLine(" QUIT :gone");
             f.close();
         },
         false},
        {"the user's QUIT with a tag, then the close",
         [](Reconnecting& f) {
             f.connection->sendLine("@label=1 QUIT :gone");
             f.close();
         },
         false},
        {"a ban in the ERROR, then the close",
         [](Reconnecting& f) {
             f.line("ERROR :Closing Link: me (K-Lined)");
             f.close();
         },
         true},
        {"reconnecting switched off",
         [](Reconnecting& f) {
             f.tree.at("options.reconnect").setValue("no");
             f.close();
         },
         false},
        {"a new connection asked for while connected", [](Reconnecting& f) { f.connection->connect(); }, false},
    };
    for (const StayAway& c : cases) {
        SCOPED_TRACE(c.description);
        Reconnecting f;
        c.end(f);
        EXPECT_FALSE(f.connection->connected());
        EXPECT_FALSE(f.connection->reconnectState().pending);
        f.clock.ticks += kReconnectMaxDelayMs * 2;
        int before = f.host.connectCommands;
        f.connection->checkReconnect();
        EXPECT_EQ(f.host.connectCommands, before);
        std::vector<Printed> shown = f.printed(f.status());
        bool told = std::find(shown.begin(), shown.end(), Printed{3, text(16744)}) != shown.end();
        EXPECT_EQ(told, c.noticeShown);
    }
}

TEST(Reconnect, AFailureTheSocketExplainsIsShownInItsWordsAndARefusedCertificateEndsTheSeries) {
    for (bool final : {true, false}) {
        SCOPED_TRACE(final);
        Reconnecting f;
        f.close();
        f.expectWait(10000);
        f.socket.failure = "!!! refused\n    subject: CN=x";
        f.socket.failureFinal = final;
        f.clock.ticks = f.connection->reconnectState().due;
        f.connection->checkReconnect();
        f.connection->connect();
        handleLookupDone(*f.connection, f.socket.lookup, 0);
        f.forget();
        handleSocketEvent(*f.connection, f.socket.handle(), kSocketConnect | 10061 << 16);
        EXPECT_FALSE(f.connection->connected());
        std::vector<Printed> shown = f.printed(f.status());
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], (Printed{3, "!!! refused"}));
        EXPECT_EQ(shown[1], (Printed{3, "    subject: CN=x"}));
        EXPECT_EQ(f.connection->reconnectState().pending, !final);
    }
}

TEST(Reconnect, ComesBackToTheServerThatWasLost) {
    Reconnecting f;
    // The link came from an address given once; the list's current entry is another.
    f.tree.at("server.3.addr").setValue("once.example.org");
    f.tree.at("server.3.port").setValue("7000");
    f.tree.at("volatile.forceserver").setValue("3");
    f.connection->disconnectByUser();
    f.registerAs("me");
    EXPECT_EQ(f.socket.resolvedHost, "once.example.org");
    f.close();
    f.socket.resolvedHost.clear();
    ASSERT_TRUE(f.countdownConnects());
    EXPECT_EQ(f.socket.resolvedHost, "once.example.org");
    EXPECT_EQ(f.socket.connectedPort, 7000);
}

TEST(Reconnect, AnErrorWithoutABanStillComesBack) {
    Reconnecting f;
    f.line("ERROR :Closing Link: me (Ping timeout)");
    f.close();
    EXPECT_TRUE(f.connection->reconnectState().pending);
}

TEST(Reconnect, ALinkThatNeverRegisteredIsNotRetried) {
    IrcFixture f;
    f.tree.at("options.reconnect").setValue("yes");
    f.connect();
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketClose);
    EXPECT_FALSE(f.connection->reconnectState().pending);
}

TEST(Reconnect, DisconnectingOrConnectingDuringTheCountdownEndsIt) {
    {
        Reconnecting f;
        f.close();
        f.forget();
        f.connection->disconnectByUser();
        EXPECT_FALSE(f.connection->reconnectState().pending);
        EXPECT_EQ(f.printed(f.status()), (std::vector<Printed>{{3, text(16743)}}));
        f.clock.ticks += kReconnectMaxDelayMs * 2;
        f.connection->checkReconnect();
        EXPECT_EQ(f.host.connectCommands, 0);
    }
    {
        // The resume from sleep connects by itself: the countdown must not connect too.
        Reconnecting f;
        f.close();
        f.connection->connect();
        EXPECT_FALSE(f.connection->reconnectState().pending);
        f.clock.ticks += kReconnectMaxDelayMs * 2;
        f.connection->checkReconnect();
        EXPECT_EQ(f.host.connectCommands, 0);
    }
}

TEST(Rejoin, TheOpenChannelsAreJoinedAgainWithTheirKeys) {
    Reconnecting f;
    f.tree.at("options.joinonconnect").setValue("no");
    f.tree.at("irc.channel.0").setValue("#fav favkey");
    f.connection->sendLine("JOIN #typed,#plain typedkey");
    for (const char* channel : {"#typed", "#plain", "#moded", "#fav", "#gone", "#unkeyed"})
        f.line(std::string(":me!selk@host JOIN ") + channel);
    f.line(":irc.example.net 324 me #moded +nk modekey");
    // A key the server took away is not sent; a window closed during the wait is not joined.
    f.line(":irc.example.net 324 me #unkeyed +k oldkey");
    f.line(":op!o@h MODE #unkeyed -k oldkey");
    f.windows->close(f.windows->find("#gone")->id());
    f.close();
    ASSERT_TRUE(f.countdownConnects());
    f.forget();
    f.line(":irc.example.net 001 me :Welcome");
    EXPECT_EQ(f.sent(), (Lines{"JOIN #typed,#moded,#fav,#plain,#unkeyed typedkey,modekey,favkey"}));
}

// The key typed with a JOIN is kept however the command is spelt, and only a
// channel that can go out again as it was given keeps one.
TEST(Rejoin, TheTypedKeyIsKeptHoweverTheJoinIsSpelt) {
    struct Case {
        const char* typed;
        const char* rejoin;
    };
    const Case cases[] = {
        {"JOIN #k key", "JOIN #k key"},
        {"join #k key", "JOIN #k key"},
        {"JOIN #k :key", "JOIN #k key"},
        {"JOIN   #k   key", "JOIN #k key"},
        {" JOIN #k key", "JOIN #k key"},
        {"JOIN #k,#j one,two", "JOIN #k,#j one,two"},
        {"JOIN #k,#j ,two", "JOIN #j,#k two"},
        {"JOINX #k key", "JOIN #k"},
        {"JOIN #k", "JOIN #k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Reconnecting f;
        f.tree.at("options.joinonconnect").setValue("no");
        f.connection->sendLine(c.typed);
        f.line(":me!selk@host JOIN #k");
        if (std::string_view(c.typed).find("#j") != std::string_view::npos) f.line(":me!selk@host JOIN #j");
        f.close();
        ASSERT_TRUE(f.countdownConnects());
        f.forget();
        f.line(":irc.example.net 001 me :Welcome");
        EXPECT_EQ(f.sent(), Lines{c.rejoin});
    }
}

TEST(Rejoin, FavouritesTheWelcomeJoinsAreNotJoinedTwiceAndAPlainConnectJoinsNothingElse) {
    Reconnecting f;
    f.tree.at("irc.channel.0").setValue("#fav key");
    f.tree.at("irc.channel.1").setValue("#newkey");
    for (const char* channel : {"#fav", "#other", "#newkey"}) f.line(std::string(":me!selk@host JOIN ") + channel);
    // The favourite's entry has no key, but the channel got one meanwhile.
    f.line(":op!o@h MODE #newkey +k learnt");
    f.close();
    ASSERT_TRUE(f.countdownConnects());
    f.forget();
    f.line(":irc.example.net 001 me :Welcome");
    EXPECT_EQ(f.sent(), (Lines{"JOIN #newkey,#other learnt", "JOIN #fav key", "JOIN #newkey"}));

    // After the user's own disconnect, connecting again joins only the favourites.
    f.connection->disconnectByUser();
    f.connect();
    f.forget();
    f.line(":irc.example.net 001 me :Welcome");
    EXPECT_EQ(f.sent(), (Lines{"JOIN #fav key", "JOIN #newkey"}));
}

TEST(JoinLines, ManyChannelsFitTheLineLimitEachOnceWithTheirKeys) {
    std::vector<ChannelJoin> channels;
    for (int i = 0; i < 300; ++i) {
        std::string name = "#channel-with-a-longer-name-" + std::to_string(i);
        channels.push_back({name, i % 3 == 0 ? "key" + std::to_string(i) : ""});
    }
    channels.push_back({"#" + std::string(600, 'x'), ""});   // longer than any line
    Lines lines = joinLines(channels);
    std::map<std::string, std::string> joined;
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with("JOIN "));
        std::string_view rest = std::string_view(line).substr(5);
        size_t space = rest.find(' ');
        std::string_view names = rest.substr(0, space);
        std::string_view keys = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        if (names.size() < 600) {
            EXPECT_LE(line.size() + 2, kProtocolLineLimit);
        }
        while (!names.empty()) {
            size_t comma = names.find(',');
            std::string name(names.substr(0, comma));
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
            std::string key;
            if (!keys.empty()) {
                size_t keyComma = keys.find(',');
                key = keys.substr(0, keyComma);
                keys = keyComma == std::string_view::npos ? std::string_view() : keys.substr(keyComma + 1);
            }
            EXPECT_TRUE(joined.emplace(name, key).second) << name;
        }
    }
    ASSERT_EQ(joined.size(), channels.size());
    for (const ChannelJoin& c : channels) EXPECT_EQ(joined[c.name], c.key) << c.name;
    EXPECT_TRUE(joinLines({}).empty());
}

}  // namespace
}  // namespace selk
