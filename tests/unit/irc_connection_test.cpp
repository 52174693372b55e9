// ServerConnection through the in-memory socket: connecting and its failures,
// registration, disconnect, lines in and out, keepalive.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "chat/format_text.h"
#include "irc/connection_messages.h"
#include "platform/window_messages.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

std::string text(int number) { return loadString(number); }
template <typename... Args>
std::string text(int number, const Args&... args) {
    return formatString(loadString(number), args...);
}

TEST(ServerConnectionConnect, RegistersWithCapPassUserNickInThatOrder) {
    IrcFixture f;
    f.tree.at("server.0.pwd").setValue("secret");
    f.connect();
    EXPECT_EQ(f.socket.resolvedHost, "irc.example.net");
    EXPECT_EQ(f.socket.connectedPort, 6669);
    // The chosen nick (position 0) goes first.
    EXPECT_EQ(f.sent(),
              (Lines{"CAP LS 302", "PASS secret", "USER selk localhost irc.example.net :Real Name", "NICK first"}));
    EXPECT_EQ(f.tree.value("volatile.wishnick"), "first");
    EXPECT_EQ(f.tree.value("volatile.away"), "no");
    EXPECT_EQ(f.printed(f.status()), (std::vector<Printed>{{3, text(16397, "irc.example.net", 6669)}, {3, ""}}));
}

TEST(ServerConnectionConnect, AnonymousUserWithoutFingerAndNoPassWithoutPassword) {
    for (auto [finger, user, realName] : {std::tuple{"no", "selk", "Real"}, std::tuple{"yes", "", "Real"},
                                          std::tuple{"YES", "selk", ""}}) {
        IrcFixture f;
        f.tree.at("options.finger").setValue(finger);
        f.tree.at("irc.user").setValue(user);
        f.tree.at("irc.realname").setValue(realName);
        f.connect();
        EXPECT_EQ(f.sent().at(1), "USER anonym localhost irc.example.net :Anonym");
    }
}

TEST(ServerConnectionConnect, ForcedServerIsUsedOnceAndDropped) {
    IrcFixture f;
    f.tree.at("server.4.addr").setValue("other.example.org");
    f.tree.at("server.4.port").setValue("7000");
    f.tree.at("volatile.forceserver").setValue("4");
    f.connect();
    EXPECT_EQ(f.socket.resolvedHost, "other.example.org");
    EXPECT_EQ(f.socket.connectedPort, 7000);
    EXPECT_EQ(f.tree.value("volatile.server"), "4");
    EXPECT_EQ(f.tree.find("volatile.forceserver"), nullptr);
}

TEST(ServerConnectionConnect, ConnectWhileConnectedDisconnectsAndPostsTheConnectCommand) {
    IrcFixture f;
    f.registerAs("me");
    f.windows->open("#chan");
    f.forget();
    EXPECT_FALSE(f.connection->connect());
    EXPECT_EQ(f.sent(), Lines{"QUIT :bye"});
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.host.connectCommands, 1);
    EXPECT_EQ(f.printed("#chan"), (std::vector<Printed>{{3, text(16403)}}));
    EXPECT_FALSE(f.windows->find("#chan")->active());
}

struct FailureCase {
    const char* description;
    void (*arrange)(MemorySocket&);
    int connectError;   // given with the connect event when the steps get that far
    std::string expected;
};

TEST(ServerConnectionConnect, EveryFailureIsReportedWithItsCodeAndEndsTheAttempt) {
    const FailureCase cases[] = {
        {"no socket library", [](MemorySocket& s) { s.failStartup = true; }, 0, text(16406, 12)},
        {"no socket", [](MemorySocket& s) { s.failOpen = true; }, 0, text(16407, 12)},
        {"lookup not started", [](MemorySocket& s) { s.failResolve = true; }, 0, text(16408, 13)},
        {"connect fails at once", [](MemorySocket& s) { s.connectError = 10049; }, 0, text(16398, 12)},
        {"network unreachable", [](MemorySocket&) {}, 10051, text(16400, 17)},
        {"timed out", [](MemorySocket&) {}, 10060, text(16401, 16)},
        {"refused", [](MemorySocket&) {}, 10061, text(16399, 14)},
        {"other error", [](MemorySocket&) {}, 10053, text(16402, 12)},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        c.arrange(f.socket);
        f.connection->connect();
        if (f.socket.lookup) handleLookupDone(*f.connection, f.socket.lookup, 0);
        if (f.connection->connected() && c.connectError)
            handleSocketEvent(*f.connection, f.socket.handle(), kSocketConnect | c.connectError << 16);
        EXPECT_FALSE(f.connection->connected());
        std::vector<Printed> lines = f.printed(f.status());
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], (Printed{3, c.expected}));
        EXPECT_EQ(f.socket.startups, f.socket.cleanups);
        EXPECT_EQ(f.socket.opens, f.socket.closes);
    }
}

TEST(ServerConnectionConnect, FailedLookupIsReportedAndALateOneIgnored) {
    IrcFixture f;
    f.connection->connect();
    uintptr_t first = f.socket.lookup;
    handleLookupDone(*f.connection, first, 11001 << 16);
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.printed(f.status()).at(2), (Printed{3, text(16405, 13)}));
    // A new attempt; the answer to the old lookup arrives late and changes nothing.
    f.connection->connect();
    handleLookupDone(*f.connection, first, 0);
    EXPECT_EQ(f.socket.connectedPort, 0);
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    EXPECT_EQ(f.socket.connectedPort, 6669);
}

TEST(ServerConnectionDisconnect, LostLineInEveryConversationWindowAndQueriesEmptied) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #chan");
    f.line(":bob!u@h PRIVMSG me :hi");
    f.windows->open(kChannelListName);
    f.windows->find("bob")->nickList().add(f.connection->users().findOrAdd("bob"));
    f.forget();
    f.socket.peerClosed = true;
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketClose);
    EXPECT_EQ(f.sent(), Lines{"QUIT :bye"});
    for (const char* name : {"", "#chan", "bob"}) {
        SCOPED_TRACE(name);
        ChatWindow* w = f.windows->find(name);
        std::vector<Printed> lines = f.printed(*w);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], (Printed{3, text(16403)}));
        EXPECT_FALSE(w->active());
    }
    EXPECT_TRUE(f.printed(kChannelListName).empty());
    EXPECT_TRUE(f.windows->find("bob")->nickList().empty());
    EXPECT_EQ(f.printed(f.status()).back(), (Printed{3, ""}));
    EXPECT_EQ(f.hookRuns.size(), 0u);
    EXPECT_FALSE(f.connection->disconnect());   // nothing left to close
}

TEST(ServerConnectionDisconnect, HookThatDisconnectsAgainDoesNothingMore) {
    IrcFixture f;
    f.tree.at("event.onDisconnect").setValue("/!disconnect");
    f.registerAs("me");
    int nestedResults = 0;
    f.onHook = [&](const HookRun&) { nestedResults += f.connection->disconnect() ? 1 : 0; };
    EXPECT_TRUE(f.connection->disconnect());
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/!disconnect", ""}}));
    EXPECT_EQ(nestedResults, 0);
    EXPECT_EQ(f.sent(), Lines{"QUIT :bye"});
    EXPECT_EQ(f.printed(f.status()).size(), 2u);   // the lost line and the separator, once
}

TEST(ReceiveLine, SplitsAtLineFeedDropsCarriageReturnsAndSkipsEmptyLines) {
    IrcFixture f;
    f.registerAs("me");
    f.socket.receiveLimit = 5;   // the lines come in pieces
    f.receive(":a!u@h PRIVMSG me :one\r\n:a!u@h PRIVMSG me :t\rwo\n\r\n\r\n:a!u@h PRIVMSG me :three\r\n");
    std::vector<Printed> lines = f.printed("a");
    ASSERT_EQ(lines.size(), 4u);   // the session line first
    EXPECT_EQ(lines[1].text, "<a> one");
    EXPECT_EQ(lines[2].text, "<a> two");
    EXPECT_EQ(lines[3].text, "<a> three");
}

TEST(ReceiveLine, EachBufferedLineIsHandledOnARequestOfItsOwn) {
    IrcFixture f;
    f.registerAs("me");
    const int before = f.host.nextLineRequests;
    f.socket.arrive("PING :one\r\nPING :two\r\n");
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketRead);
    EXPECT_EQ(f.sent(), Lines{"PONG one"});
    EXPECT_EQ(f.host.nextLineRequests, before + 1);
    EXPECT_TRUE(f.host.posted.empty());
    handleNextLine(*f.connection);
    EXPECT_EQ(f.sent(), (Lines{"PONG one", "PONG two"}));
    EXPECT_EQ(f.host.nextLineRequests, before + 2);
    // No line left: nothing is handled and nothing more is asked for.
    handleNextLine(*f.connection);
    EXPECT_EQ(f.sent(), (Lines{"PONG one", "PONG two"}));
    EXPECT_EQ(f.host.nextLineRequests, before + 2);
}

TEST(ReceiveLine, TheNextLineIsAskedForOncePerTakenLine) {
    struct Case {
        const char* description;
        std::string bytes;
        int requests;
        Lines sent;
    };
    const Case cases[] = {
        {"one line", "PING :a\r\n", 1, {"PONG a"}},
        {"three lines", "PING :a\r\nPING :b\r\nPING :c\r\n", 3, {"PONG a", "PONG b", "PONG c"}},
        {"empty lines are no lines", "\r\n\nPING :a\r\n\r\n\n", 1, {"PONG a"}},
        {"a prefix alone is no line", ":irc.example.net\r\nPING :a\r\n", 1, {"PONG a"}},
        {"a line without its end waits", "PING :a\r\nPING :b", 1, {"PONG a"}},
        {"nothing whole", "PING :a", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.registerAs("me");
        const int before = f.host.nextLineRequests;
        f.receive(c.bytes);
        EXPECT_EQ(f.host.nextLineRequests - before, c.requests);
        EXPECT_EQ(f.sent(), c.sent);
    }
}

TEST(ReceiveLine, LineLongerThanTheBufferIsDroppedAndReadingGoesOn) {
    IrcFixture f;
    f.registerAs("me");
    f.receive(":a!u@h PRIVMSG me :" + std::string(64 * 1024, 'x') + "\r\nPING :after\r\n");
    EXPECT_EQ(f.sent(), Lines{"PONG after"});
    EXPECT_TRUE(f.connection->connected());
    EXPECT_EQ(f.windows->find("a"), nullptr);
}

// A shown line and the hour it is shown with: 1 by the time tag of the tagged lines
// (in the clock's zone), 12 (the clock's) without.
struct Shown {
    std::string text;
    int hour;
    friend bool operator==(const Shown&, const Shown&) = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.hour << " " << s.text.substr(0, 20) << "... (" << s.text.size() << " bytes)";
}

// A line's tags have a room of their own in front of the message: up to 8191 bytes
// from the "@" to the space after them, while the rest of the line keeps its 4094
// bytes with the LF, tagged or not. Every stream is also fed in pieces: a byte at a
// time, around the read sizes, and cut just after each line's first byte, around the
// space that ends its tags and between its CR and LF.
TEST(ReceiveLine, TagsHaveARoomOfTheirOwnAndTheRestOfTheLineKeepsItsLimit) {
    // A tagged line whose tags take exactly tagBytes, the time tag last.
    const auto tagged = [](size_t tagBytes, const std::string& message) {
        const std::string time = ";time=2026-12-21T22:02:03.456Z ";
        const std::string pad = "@+example.org/pad=";
        return pad + std::string(tagBytes - pad.size() - time.size(), 'p') + time + message + "\r\n";
    };
    const std::string head = ":bob!u@h PRIVMSG #chan :";
    // A message whose line takes exactly bytes, its LF included.
    const auto message = [&](size_t bytes) { return head + std::string(bytes - head.size() - 1, 'm'); };
    const std::string next = head + "next\r\n";
    const auto said = [&](size_t bytes) { return Shown{"<bob> " + std::string(bytes - head.size() - 1, 'm'), 1}; };
    const auto now = [&](size_t bytes) { return Shown{"<bob> " + std::string(bytes - head.size() - 1, 'm'), 12}; };
    const Shown nextShown{"<bob> next", 12};
    const struct {
        const char* description;
        std::string stream;
        std::vector<Shown> shown;
    } cases[] = {
        {"8,000 bytes of tags in front of a message", tagged(8000, message(40)) + next, {said(40), nextShown}},
        {"the tags at their limit and the message at its own", tagged(8191, message(4094)) + next,
         {said(4094), nextShown}},
        {"8,300 bytes of tags: dropped, the next line taken", tagged(8300, message(40)) + next, {nextShown}},
        {"one byte of tags too many", tagged(8192, message(40)) + next, {nextShown}},
        {"tags without an end, longer than their room", "@" + std::string(9000, 't') + "\r\n" + next, {nextShown}},
        {"the message after the tags one byte too long", tagged(8000, message(4095)) + next, {nextShown}},
        {"a line without tags at its limit", message(4094) + "\r\n" + next, {now(4094), nextShown}},
        {"a line without tags one byte too long", message(4095) + "\r\n" + next, {nextShown}},
        {"a long line without tags", message(64 * 1024) + "\r\n" + next, {nextShown}},
        // The read for a tagged line takes the lines behind it into the buffer too.
        {"behind a tagged line, one without tags at its limit", tagged(8000, message(40)) + message(4094) + "\r\n" + next,
         {said(40), now(4094), nextShown}},
        {"behind a tagged line, one without tags one byte too long",
         tagged(8000, message(40)) + message(4095) + "\r\n" + next, {said(40), nextShown}},
        {"behind a tagged line, a tagged one too long", tagged(8000, message(40)) + tagged(100, message(4095)) + next,
         {said(40), nextShown}},
    };
    // Where a stream is cut besides the read sizes: after each line's first byte,
    // before and after the space that ends its tags, between its CR and LF.
    const auto awkwardPieces = [](const std::string& stream) {
        std::vector<size_t> cuts;
        for (size_t start = 0; start < stream.size();) {
            const size_t end = stream.find('\n', start);
            cuts.push_back(start + 1);
            if (stream[start] == '@') {
                const size_t space = stream.find(' ', start);
                if (space < end) cuts.insert(cuts.end(), {space, space + 1});
            }
            cuts.push_back(end);
            start = end + 1;
        }
        std::vector<std::string> pieces;
        size_t from = 0;
        for (size_t cut : cuts) {
            if (cut <= from) continue;
            pieces.push_back(stream.substr(from, cut - from));
            from = cut;
        }
        pieces.push_back(stream.substr(from));
        return pieces;
    };
    for (const auto& c : cases) {
        // A read size (0: as much as the buffer takes), or the awkward pieces.
        const std::optional<size_t> feeds[] = {0, 1, 4093, 4094, 4095, 8191, std::nullopt};
        for (const std::optional<size_t>& receiveLimit : feeds) {
            const bool awkward = !receiveLimit;
            SCOPED_TRACE(std::string(c.description) +
                         (awkward ? ", cut at awkward places" : ", reads of at most " + std::to_string(*receiveLimit)));
            IrcFixture f;
            f.registerAs("me");
            f.line(":me!u@h JOIN #chan");
            f.forget();
            if (awkward) {
                std::vector<std::string> pieces = awkwardPieces(c.stream);
                for (size_t i = 0; i + 1 < pieces.size(); ++i) f.socket.arrive(pieces[i]);
                f.receive(pieces.back());
            } else {
                f.socket.receiveLimit = *receiveLimit;
                f.receive(c.stream);
            }
            std::vector<Shown> shown;
            const MessageStore& store = f.windows->find("#chan")->messages();
            const size_t count = f.printed("#chan").size();
            for (size_t i = store.size() - count; i < store.size(); ++i)
                shown.push_back({std::string(store[i].text), store[i].time.hour});
            EXPECT_EQ(shown, c.shown);
            EXPECT_TRUE(f.connection->connected());
        }
    }
}

TEST(ReceiveLine, ConvertsFromTheWireCodePage) {
    IrcFixture f;
    f.tree.at("volatile.charset").setValue("1251");
    f.registerAs("me");
    f.line(":a!u@h PRIVMSG me :\xcf\xf0\xe8\xe2\xe5\xf2");   // "Привет" in cp1251
    EXPECT_EQ(f.printed("a").back().text, "<a> Привет");
    f.connection->sendLine("PRIVMSG a :Пока");
    EXPECT_EQ(f.socket.sent, "PRIVMSG a :\xcf\xee\xea\xe0\r\n");
}

TEST(ReceiveLine, ResetByThePeerInTheMiddleOfALineDisconnectsAndTheNextLinkStartsClean) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #chan");
    f.forget();
    f.receive(":a!u@h PRIVMSG #chan :half a li");
    f.socket.receiveError = 10054;
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketRead);
    f.pump();
    // The cut line is no line: only the loss is shown.
    Lines shown;
    for (const Printed& p : f.printed("#chan")) shown.push_back(p.text);
    EXPECT_EQ(shown, (Lines{text(16403)}));
    EXPECT_FALSE(f.connection->connected());
    EXPECT_NE(f.windows->find("#chan"), nullptr);
    f.connect();
    f.line("PING :fresh");
    EXPECT_EQ(f.sent().back(), "PONG fresh");
}

// The lines a server sent before it closed the link are all handled and shown
// before the loss is reported, however the close comes.
TEST(ReceiveLine, EveryLineSentBeforeTheLinkEndsIsHandledBeforeTheLoss) {
    enum class End { orderlyClose, reset };
    const struct {
        const char* description;
        int joins;
        const char* last;          // the last bytes the server sent
        End end;
        bool readEvent;            // a read event is taken before the close or reset
        bool closeEvent;           // the socket's close event comes
    } cases[] = {
        {"an orderly close after the read event", 300, ":a!u@h PRIVMSG #chan :last words\r\n", End::orderlyClose,
         true, false},
        {"the close event right behind the burst, no read event", 300, ":a!u@h PRIVMSG #chan :last words\r\n",
         End::orderlyClose, false, true},
        {"a read event and the close event queued together", 300, ":a!u@h PRIVMSG #chan :last words\r\n",
         End::orderlyClose, true, true},
        {"half a line after the last one is dropped", 300,
         ":a!u@h PRIVMSG #chan :last words\r\n:a!u@h PRIVMSG #chan :half a li", End::orderlyClose, false, true},
        {"a reset while read lines wait in the buffer", 40, ":a!u@h PRIVMSG #chan :last words\r\n", End::reset,
         true, false},
        {"a reset and then its close event", 40, ":a!u@h PRIVMSG #chan :last words\r\n", End::reset, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.registerAs("me");
        f.line(":me!u@h JOIN #chan");
        f.forget();
        std::string burst;
        for (int i = 0; i < c.joins; ++i) burst += ":u" + std::to_string(i) + "!u@h JOIN #chan\r\n";
        f.socket.arrive(burst + c.last);
        f.socket.peerClosed = c.end == End::orderlyClose;
        if (c.readEvent) handleSocketEvent(*f.connection, f.socket.handle(), kSocketRead);
        if (c.end == End::reset) {
            // Only what the client has read survives a reset: the burst fits one read.
            ASSERT_FALSE(f.socket.hasIncoming());
            f.socket.receiveError = 10054;
        }
        if (c.closeEvent) handleSocketEvent(*f.connection, f.socket.handle(), kSocketClose);
        f.pump();
        Lines expected;
        for (int i = 0; i < c.joins; ++i) expected.push_back(text(16433, "u" + std::to_string(i)));
        expected.push_back("<a> last words");
        expected.push_back(text(16403));
        Lines shown;
        for (const Printed& p : f.printed("#chan")) shown.push_back(p.text);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(f.windows->find("#chan")->nickList().size(), static_cast<size_t>(c.joins));
        EXPECT_FALSE(f.connection->connected());
    }
}

TEST(SendLine, EndsWithCrLfAndRefusesWhatDoesNotFit) {
    IrcFixture f;
    f.registerAs("me");
    EXPECT_TRUE(f.connection->sendLine("JOIN #a"));
    EXPECT_TRUE(f.connection->sendLine("X " + std::string(1020, 'y')));     // 1022 + CR LF = 1024
    EXPECT_FALSE(f.connection->sendLine("X " + std::string(1021, 'y')));
    EXPECT_EQ(f.socket.sent.size(), 9u + 1024u);
    // A line break inside the text cannot start a second command.
    f.forget();
    EXPECT_TRUE(f.connection->sendLine("QUIT :a\r\nPRIVMSG x :b"));
    EXPECT_EQ(f.sent(), Lines{"QUIT :a"});
}

TEST(SendLine, MovesAMessageAsItIsAndShowsNothing) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #chan");
    f.forget();
    // Fitting and showing an own message is the interpreter's part.
    const std::string line = "PRIVMSG #chan :" + std::string(600, 'z');
    EXPECT_TRUE(f.connection->sendLine(line));
    EXPECT_EQ(f.sent(), Lines{line});
    EXPECT_TRUE(f.printed("#chan").empty());
    EXPECT_TRUE(f.printed(f.status()).empty());
}

TEST(SendLine, WhatAFullSendBufferRefusesWaitsInOrderForTheWriteEvent) {
    IrcFixture f;
    f.registerAs("me");
    // The buffer takes part of the first line only: the rest of it and the next
    // lines wait, and no piece of a later line comes between.
    f.socket.room = 4;
    EXPECT_TRUE(f.connection->sendLine("PING 1"));
    EXPECT_TRUE(f.connection->sendLine("PING 2"));
    EXPECT_TRUE(f.connection->connected());
    EXPECT_EQ(f.socket.sent, "PING");
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketWrite);   // still full
    EXPECT_EQ(f.socket.sent, "PING");
    f.socket.room = -1;
    EXPECT_TRUE(f.connection->sendLine("PING 3"));   // behind the waiting ones
    EXPECT_EQ(f.sent(), (Lines{"PING 1", "PING 2", "PING 3"}));
    EXPECT_EQ(f.connection->unsentBytes(), 0u);
    f.forget();
    f.socket.room = 0;
    f.connection->sendLine("PING 4");
    f.socket.room = -1;
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketWrite);
    EXPECT_EQ(f.sent(), Lines{"PING 4"});
}

TEST(SendLine, WaitingBytesAreBoundedAndASendErrorDisconnects) {
    IrcFixture f;
    f.registerAs("me");
    f.socket.room = 0;
    const std::string line = "PRIVMSG #x :" + std::string(400, 'q');
    size_t accepted = 0;
    while (accepted <= kUnsentLimit / 400 && f.connection->sendLine(line)) ++accepted;
    EXPECT_EQ(accepted, kUnsentLimit / (line.size() + 2));
    EXPECT_TRUE(f.connection->connected());
    f.socket.room = -1;
    f.socket.sendError = 10054;
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketWrite);
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.connection->unsentBytes(), 0u);
}

// A line typed while the lookup or the connect is still running is refused: the
// socket cannot carry it yet, and trying would fail and end the attempt.
TEST(SendLine, BeforeTheConnectEventIsRefusedAndTheAttemptGoesOn) {
    IrcFixture f;
    f.connection->connect();
    EXPECT_FALSE(f.connection->sendLine("PRIVMSG #x :while resolving"));
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    f.socket.sendError = 10057;   // what a socket that is not connected answers
    EXPECT_FALSE(f.connection->sendLine("PRIVMSG #x :while connecting"));
    EXPECT_TRUE(f.connection->connected());
    f.socket.sendError = 0;
    handleSocketEvent(*f.connection, f.socket.handle(), kSocketConnect);
    EXPECT_EQ(f.sent(), (Lines{"CAP LS 302", "USER selk localhost irc.example.net :Real Name", "NICK first"}));
    EXPECT_TRUE(f.connection->sendLine("PRIVMSG #x :now"));
}

TEST(Keepalive, PingsEachIntervalAndDropsAfterTheMaximum) {
    IrcFixture f;
    f.registerAs("me");
    uint32_t start = f.clock.ticks;
    f.clock.ticks = start + 119999;
    f.connection->checkKeepalive();
    EXPECT_EQ(f.sent(), Lines{});
    for (int i = 1; i <= 3; ++i) {
        f.clock.ticks = start + 120000u * i + 5;   // a late timer does not shift the period
        f.connection->checkKeepalive();
        EXPECT_EQ(f.sent().size(), static_cast<size_t>(i));
    }
    EXPECT_EQ(f.sent().back(), "PING " + std::to_string(start + 360005));
    EXPECT_TRUE(f.printed(f.status()).empty());   // options.showpings is off
    f.clock.ticks = start + 480000;
    f.connection->checkKeepalive();
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.host.attentions, 1);
    EXPECT_EQ(f.printed(f.status()).at(0), (Printed{3, text(16674)}));
}

TEST(Keepalive, NoPingWhileTheLookupAndTheConnectAreRunning) {
    IrcFixture f;
    f.clock.ticks = 5000000;   // long after the last connection's deadline
    f.connection->connect();
    f.connection->checkKeepalive();
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    f.clock.ticks += 1000;
    f.connection->checkKeepalive();
    EXPECT_EQ(f.sent(), Lines{});
    EXPECT_TRUE(f.connection->connected());
}

TEST(Keepalive, ReceivedBytesResetTheCountAndTheTickWrapIsHandled) {
    IrcFixture f;
    f.clock.ticks = 0xFFFFFFF0u;
    f.registerAs("me");
    f.clock.ticks = 0xFFFFFFF0u + 120000u;   // past the wrap
    f.connection->checkKeepalive();
    EXPECT_EQ(f.connection->keepaliveCount(), 1);
    f.line(":srv PONG srv :x");
    EXPECT_EQ(f.connection->keepaliveCount(), 0);
    EXPECT_EQ(f.connection->keepaliveDeadline(), f.clock.ticks + 120000u);
}

TEST(Keepalive, MaximumZeroDropsAtTheFirstDueTick) {
    IrcFixture f;
    f.connection->Release();
    ConnectionContext context;
    context.config = &f.tree;
    context.socket = &f.socket;
    context.host = &f.host;
    context.pingMaximum = 0;
    f.connection = ServerConnection::create(context);
    f.connection->setWindows(f.windows.get());
    f.registerAs("me");
    f.clock.ticks += 120000;
    f.connection->checkKeepalive();
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.sent(), Lines{"QUIT :bye"});
}

TEST(ServerConnectionInterface, AnswersOnlyIUnknown) {
    IrcFixture f;
    void* object = nullptr;
    EXPECT_EQ(f.connection->QueryInterface(kIidUnknown, &object), kSOk);
    EXPECT_EQ(object, f.connection);
    EXPECT_EQ(f.connection->Release(), 1);
    InterfaceId other{1, 2, 3, {4}};
    EXPECT_EQ(f.connection->QueryInterface(other, &object), kENoInterface);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
}  // namespace selk
