// What the negotiated capabilities change, fed as server lines through the real
// connection and dispatcher: when a line is shown and logged, what the nick list
// knows of each member, the own messages a server echoes, and the batches of a
// netsplit or netjoin summed up per channel.
#include <gtest/gtest.h>

#include "chat/format_text.h"
#include "irc/commands/own_message.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

// Registered as "me" with the capabilities acknowledged.
struct CapServer : IrcFixture {
    explicit CapServer(const std::string& caps) {
        connect();
        line(":irc.example.net CAP * LS :" + caps);
        line(":irc.example.net CAP * ACK :" + caps);
        line(":irc.example.net 001 me :Welcome");
        line(":me!u@h JOIN #c");
        forget();
    }
    Lines shown(std::string_view window) {
        Lines texts;
        for (const Printed& p : printed(window)) texts.push_back(p.text);
        return texts;
    }
    Lines rows(std::string_view window) {
        Lines texts;
        ListView* list = windows->find(window)->listBox();
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->text(i));
        return texts;
    }
    UserEntry& user(std::string_view nick) { return *connection->users().find(nick); }
    // The rows drawn dimmed.
    Lines dimmed(std::string_view window) {
        Lines texts;
        ListView* list = windows->find(window)->listBox();
        for (int i = 0; i < list->count(); ++i)
            if (list->rowDimmed(i)) texts.push_back(list->text(i));
        return texts;
    }
};

TEST(ServerTime, ALineIsShownAndLoggedWithTheTimeTheServerGives) {
    CapServer f("server-time");
    MemoryFiles files;   // where the log goes
    ScopedPlatform withFiles(Platform{nullptr, nullptr, &files});
    f.tree.at("logging.enable").setValue("yes");
    f.tree.at("logging.timestamp").setValue("yes");
    f.tree.at("logging.location").setValue("Log");
    f.tree.at("logging.extension").setValue(".txt");
    f.tree.at("options.timestamp.format").setValue("[%d.%m %H:%M:%s]");
    f.line(":me!u@h JOIN #log");
    // The clock's zone is three hours ahead of UTC (12:34:56 local, 09:34:56 UTC).
    f.line("@time=2026-12-21T22:02:03.456Z :bob!u@h PRIVMSG #log :said yesterday");
    f.line("@time=not-a-time :bob!u@h PRIVMSG #log :bad tag");
    f.line(":bob!u@h PRIVMSG #log :now");
    std::vector<CalendarTime> times;
    for (const StoredMessage& m : f.windows->find("#log")->messages()) times.push_back(m.time);
    ASSERT_GE(times.size(), 3u);
    const CalendarTime& said = times[times.size() - 3];
    EXPECT_EQ((std::vector<int>{said.year, said.month, said.day, said.hour, said.minute, said.second}),
              (std::vector<int>{2026, 12, 22, 1, 2, 3}));
    EXPECT_EQ(times[times.size() - 2].hour, 12);
    EXPECT_EQ(times.back().hour, 12);
    std::string log;
    for (const auto& [path, content] : files.content)
        if (path.find("log") != std::string::npos) log = content;
    EXPECT_NE(log.find("[22.12 01:02:03] <bob> said yesterday"), std::string::npos) << log;
    EXPECT_NE(log.find("[22.12 12:34:56] <bob> now"), std::string::npos) << log;
}

TEST(NickList, EveryRankAndTheHostOfEachMemberFromTheNamesReply) {
    CapServer f("multi-prefix userhost-in-names");
    f.line(":irc.example.net 353 me = #c :@+alice!a@one.example %bob!b@two.example +carol!c@three.example me!u@h");
    f.line(":irc.example.net 366 me #c :End of /NAMES list.");
    EXPECT_EQ(f.rows("#c"), (Lines{"@alice", "+carol", "bob", "me"}));
    EXPECT_EQ(f.user("alice").userHost, "a@one.example");
    EXPECT_EQ(f.user("bob").userHost, "b@two.example");
    // The voice under the operator's mark shows when the operator status goes.
    f.line(":op!o@h MODE #c -o alice");
    EXPECT_EQ(f.rows("#c"), (Lines{"+alice", "+carol", "bob", "me"}));
}

TEST(UserState, AwayAccountAndHostChangesKeepTheListRightWithoutAWord) {
    CapServer f("away-notify account-notify extended-join chghost");
    f.line(":bob!b@old.host JOIN #c bobs-account :Bob Real");
    EXPECT_EQ(f.user("bob").account, "bobs-account");
    EXPECT_EQ(f.user("bob").userHost, "b@old.host");
    f.forget();
    f.line(":bob!b@old.host AWAY :lunch");
    EXPECT_TRUE(f.user("bob").away);
    f.line(":bob!b@old.host CHGHOST bee new.host");
    EXPECT_EQ(f.user("bob").userHost, "bee@new.host");
    f.line(":bob!bee@new.host ACCOUNT *");
    EXPECT_EQ(f.user("bob").account, "");
    f.line(":bob!bee@new.host ACCOUNT other");
    EXPECT_EQ(f.user("bob").account, "other");
    f.line(":bob!bee@new.host AWAY");
    EXPECT_FALSE(f.user("bob").away);
    f.line("@+typing=active :bob!bee@new.host TAGMSG #c");
    // Nothing shown, nothing asked of the server.
    EXPECT_TRUE(f.shown("#c").empty());
    EXPECT_TRUE(f.printed(f.status()).empty());
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.rows("#c"), (Lines{"bob"}));
}

// The away mark stays on the member's row wherever the row moves: rows coming in
// before it, a nick change, a second channel joined while away.
TEST(UserState, AnAwayMemberIsDimmedInEveryChannelUntilItComesBack) {
    CapServer f("away-notify");
    f.line(":irc.example.net 353 me = #c :alice bob carol me");
    f.line(":irc.example.net 366 me #c :End of /NAMES list.");
    f.line(":me!u@h JOIN #d");
    f.line(":bob!b@h JOIN #d");
    f.line(":bob!b@h AWAY :lunch");
    EXPECT_EQ(f.dimmed("#c"), Lines{"bob"});
    EXPECT_EQ(f.dimmed("#d"), Lines{"bob"});
    f.line(":aaron!a@h JOIN #c");
    f.line(":bob!b@h NICK abe");
    EXPECT_EQ(f.rows("#c"), (Lines{"aaron", "abe", "alice", "carol", "me"}));
    EXPECT_EQ(f.dimmed("#c"), Lines{"abe"});
    f.line(":abe!b@h JOIN #e");
    EXPECT_EQ(f.dimmed("#e"), Lines{"abe"});
    f.line(":abe!b@h AWAY");
    EXPECT_EQ(f.dimmed("#c"), Lines{});
    EXPECT_EQ(f.dimmed("#d"), Lines{});
    EXPECT_EQ(f.dimmed("#e"), Lines{});
}

TEST(EchoMessage, TheOwnLineIsShownAsTheServerEchoesItAndOnlyThen) {
    CapServer f("echo-message");
    sendOwnMessage(*f.connection, "PRIVMSG #c :hello");
    EXPECT_EQ(f.sent(), Lines{"PRIVMSG #c :hello"});
    EXPECT_TRUE(f.shown("#c").empty());
    f.line(":me!u@h PRIVMSG #c :hello");
    f.line(":me!u@h PRIVMSG #c :\x01" "ACTION waves\x01");
    f.line(":me!u@h NOTICE #c :note");
    // An own CTCP request echoed back is not answered.
    f.line(":me!u@h PRIVMSG #c :\x01VERSION\x01");
    EXPECT_EQ(f.shown("#c"), (Lines{"<me> hello", "*** me waves", "-me- note"}));
    EXPECT_EQ(f.sent(), Lines{"PRIVMSG #c :hello"});

    // Without the capability the line is shown when it is sent, as always.
    CapServer plain("multi-prefix");
    sendOwnMessage(*plain.connection, "PRIVMSG #c :hello");
    EXPECT_EQ(plain.shown("#c"), Lines{"<me> hello"});
}

// A message that does not leave is shown all the same, once, echo or not: one
// refused as too long for a line, or one taken and then lost with the link. Without
// the echo it is shown before the link's end is told; with it, after.
TEST(EchoMessage, AMessageThatDoesNotLeaveIsShownOnce) {
    struct Case {
        const char* description;
        const char* caps;
        bool tooLong, linkBreaks;
        size_t own;      // own lines shown in #c
        bool ownFirst;   // ahead of the link's end
    };
    const Case cases[] = {
        {"sent, no echo", "multi-prefix", false, false, 1, true},
        {"sent, echo awaited", "echo-message", false, false, 0, true},
        {"too long, no echo", "multi-prefix", true, false, 1, true},
        {"too long, echo", "echo-message", true, false, 1, true},
        {"link lost while sending, no echo", "multi-prefix", false, true, 1, true},
        {"link lost while sending, echo", "echo-message", false, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        CapServer f(c.caps);
        if (c.linkBreaks) f.socket.sendError = 10054;   // WSAECONNRESET
        std::string text = c.tooLong ? std::string(1100, 'x') : "hello";
        sendOwnMessage(*f.connection, "PRIVMSG #c :" + text);
        Lines shown = f.shown("#c");
        size_t own = 0;
        for (const std::string& line : shown) own += line.starts_with("<me> x") || line == "<me> hello";
        EXPECT_EQ(own, c.own);
        if (own != 0 && c.linkBreaks) {
            EXPECT_EQ(shown.front().starts_with("<me> "), c.ownFirst) << shown.front();
        }
        EXPECT_EQ(f.connection->connected(), !c.linkBreaks);
    }
}

TEST(Batch, ANetsplitOrNetjoinIsOneLinePerChannel) {
    CapServer f("batch");
    f.line(":me!u@h JOIN #d");
    f.line(":irc.example.net 353 me = #c :a b c me");
    f.line(":irc.example.net 353 me = #d :a b me");
    f.forget();
    f.line(":irc.example.net BATCH +split1 netsplit hub.example leaf.example");
    for (const char* nick : {"a", "b", "c"})
        f.line("@batch=split1 :" + std::string(nick) + "!u@h QUIT :hub.example leaf.example");
    EXPECT_TRUE(f.shown("#c").empty());
    f.line(":irc.example.net BATCH -split1");
    EXPECT_EQ(f.shown("#c"), Lines{"*** netsplit: 3 users (hub.example leaf.example)"});
    EXPECT_EQ(f.shown("#d"), Lines{"*** netsplit: 2 users (hub.example leaf.example)"});
    EXPECT_EQ(f.rows("#c"), Lines{"me"});
    f.forget();
    f.line(":irc.example.net BATCH +join1 netjoin hub.example leaf.example");
    for (const char* nick : {"a", "b"}) f.line("@batch=join1 :" + std::string(nick) + "!u@h JOIN #c");
    f.line(":irc.example.net BATCH -join1");
    EXPECT_EQ(f.shown("#c"), Lines{"*** netjoin: 2 users (hub.example leaf.example)"});
    EXPECT_EQ(f.rows("#c"), (Lines{"a", "b", "me"}));
    // Lines of another kind of batch, or of one never opened, are shown one by one.
    f.forget();
    f.line(":irc.example.net BATCH +other chathistory #c");
    f.line("@batch=other :a!u@h PART #c");
    f.line("@batch=unknown :b!u@h PART #c");
    f.line(":irc.example.net BATCH -other");
    EXPECT_EQ(f.shown("#c"), (Lines{formatString(loadString(16432), "a"), formatString(loadString(16432), "b")}));
}

TEST(InviteNotify, AnotherUsersInvitationIsShownInTheChannelAndNotFollowed) {
    CapServer f("invite-notify");
    f.tree.at("options.joinoninvite").setValue("yes");
    f.line(":op!o@h INVITE bob #c");
    EXPECT_EQ(f.shown("#c"), Lines{formatString(loadString(16464), "bob", "#c")});
    EXPECT_TRUE(f.sent().empty());
    f.line(":op!o@h INVITE me #other");
    EXPECT_EQ(f.sent(), Lines{"JOIN #other"});
}

}  // namespace
}  // namespace selk
