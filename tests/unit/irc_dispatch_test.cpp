// dispatchMessage: server lines through the real receive and dispatch path, with
// what each prints (window, kind, text), sends back and changes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chat/format_text.h"
#include "irc/dispatch.h"
#include "irc/redirect_guard.h"
#include "platform/window_messages.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;
using Shown = std::vector<Printed>;
const Printed kSeparator{3, ""};

template <typename... Args>
std::string text(int number, const Args&... args) {
    return formatString(loadString(number), args...);
}

// A line printed into a named window ("" is the status window).
struct Expect {
    std::string window;
    Printed line;
};

struct LineCase {
    const char* description;   // names the handler
    std::vector<std::string> setup;   // lines fed first, their effects forgotten
    std::string line;
    std::vector<Expect> shown;        // every line printed anywhere, in window order
    Lines sent;
};

// Every window's new lines, as (window, line) in window order.
std::vector<Expect> allShown(IrcFixture& f) {
    std::vector<Expect> out;
    for (ChatWindow* w = f.windows->first(); w; w = w->next())
        for (const Printed& p : f.printed(*w)) out.push_back({w->name(), p});
    return out;
}

bool operator==(const Expect& a, const Expect& b) { return a.window == b.window && a.line == b.line; }
std::ostream& operator<<(std::ostream& o, const Expect& e) { return o << "[" << e.window << "] " << e.line; }

void runCases(const std::vector<LineCase>& cases, void (*prepare)(IrcFixture&) = nullptr) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        if (prepare) prepare(f);
        f.registerAs("me");
        for (const std::string& s : c.setup) f.line(s);
        f.forget();
        f.line(c.line);
        EXPECT_EQ(allShown(f), c.shown);
        EXPECT_EQ(f.sent(), c.sent);
    }
}


TEST(DispatchCommands, Table) {
    const std::string joinA = ":a!u@h JOIN #chan";
    const std::string self = ":me!u@h JOIN #chan";
    runCases({
        {"onPing", {}, "PING :abc", {}, {"PONG abc"}},
        {"ignore PONG", {}, ":srv PONG srv :x", {}, {}},
        {"ignore ERROR", {}, "ERROR :Closing link", {}, {}},
        {"onJoin of another user", {self}, joinA, {{"#chan", {1, text(16433, "a")}}}, {}},
        {"onPart", {self, joinA}, ":a!u@h PART #chan :bye", {{"#chan", {1, text(16432, "a")}}}, {}},
        {"onPart without window", {}, ":a!u@h PART #none", {}, {}},
        {"onQuit in channel and query", {self, joinA, ":a!u@h PRIVMSG me :hi"}, ":a!u@h QUIT :gone",
         {{"#chan", {1, text(16437, "a", "gone")}}, {"a", {1, text(16437, "a", "gone")}}}, {}},
        {"onKick of another user", {self, joinA}, ":op!u@h KICK #chan a :out",
         {{"#chan", {1, text(16439, "op", "a", "out")}}}, {}},
        {"onNick of a channel member", {self, joinA}, ":a!u@h NICK :b", {{"#chan", {1, text(16441, "a", "b")}}},
         {}},
        {"onNick of the client", {}, ":me!u@h NICK :me2", {{"", {1, text(16434, "me2")}}, {"", kSeparator}}, {}},
        {"onMode with a member", {self, joinA}, ":op!u@h MODE #chan +o a",
         {{"#chan", {1, text(16425, "op", "+o", "a")}}}, {}},
        {"onMode of the channel", {self}, ":op!u@h MODE #chan +nt", {{"#chan", {1, text(16424, "op", "+nt")}}}, {}},
        {"onMode of the user", {}, ":me MODE me :+i", {{"", {1, text(16424, "me", "+i")}}, {"", kSeparator}}, {}},
        {"onTopic", {self}, ":a!u@h TOPIC #chan :new one", {{"#chan", {3, text(16394, "a", "new one")}}}, {}},
        {"onInvite without auto-join", {}, ":a!u@h INVITE me :#x",
         {{"", {1, text(16423, "a", "#x")}}, {"", kSeparator}}, {}},
        {"onPrivmsg to a channel", {self}, ":a!u@h PRIVMSG #chan :hello world", {{"#chan", {0, "<a> hello world"}}},
         {}},
        {"onPrivmsg from a server into the status window", {}, ":srv.net PRIVMSG me :x",
         {{"", {0, "<> x"}}, {"", kSeparator}}, {}},
        {"onNotice into the current window", {}, ":a!u@h NOTICE me :note",
         {{"", {6, "-a- note"}}, {"", kSeparator}}, {}},
        {"lower-case command", {self}, ":a!u@h privmsg #chan :hi", {{"#chan", {0, "<a> hi"}}}, {}},
        {"reportUnknownCommand", {}, ":srv FOO bar", {{"", {1, text(16440, "FOO", 11)}}, {"", kSeparator}}, {}},
        {"unknown numeric 999", {}, ":srv 999 me x", {{"", {1, text(16440, "999", 11)}}, {"", kSeparator}}, {}},
        {"numeric without parameters", {}, ":srv 372", {{"", {5, ""}}}, {}},
    });
}

TEST(DispatchCommands, PrivateMessageOpensAQueryWithItsSessionLineAndFiresOnPrivateFirst) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":bob!u@h PRIVMSG me :hi");
    ChatWindow* query = f.windows->find("bob");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->kind(), kQueryWindow);
    Shown lines = f.printed(*query);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (Printed{0, "<bob> hi"}));
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{}));   // no hook lines configured
    f.tree.at("event.onPrivate").setValue("/!sound x");
    f.tree.at("event.onPublic.0").setValue("/!public");
    f.line(":bob!u@h PRIVMSG me :again");
    f.line(":bob!u@h PRIVMSG #c :chan");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/!sound x", ""}, {"", "/!public", ""}}));
}

TEST(DispatchCommands, OwnJoinOpensTheWindowOnlyAndOthersJoinFiresOnJoining) {
    IrcFixture f;
    f.tree.at("event.onJoining.0").setValue("/!sound SystemExclamation");
    f.registerAs("me");
    f.line(":me!u@h JOIN #chan");
    ChatWindow* w = f.windows->find("#chan");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f.printed(*w).size(), 1u);   // the session line only
    EXPECT_TRUE(f.hookRuns.empty());
    f.line(":a!u@h JOIN :#other");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"#other", "/!sound SystemExclamation", "a"}}));
    ChatWindow* other = f.windows->find("#other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->listBox()->count(), 1);
}

TEST(DispatchCommands, ManyJoinsToOneChannelKeepOneMembershipEach) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #big");
    std::string stream;
    for (int i = 0; i < 10000; ++i) stream += ":u" + std::to_string(i % 500) + "!u@h JOIN #big\r\n";
    f.receive(stream);
    EXPECT_EQ(f.windows->find("#big")->nickList().size(), 500u);
}

TEST(DispatchCommands, KickOfTheClientClosesTheWindowAndRejoins) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #chan");
    f.forget();
    f.line(":op!u@h KICK #chan me :out");
    EXPECT_EQ(f.windows->find("#chan"), nullptr);
    EXPECT_EQ(f.sent(), Lines{"JOIN #chan"});   // closed without a PART
    EXPECT_EQ(f.printed(f.status()), (Shown{{1, text(16438, "op", "#chan", "out")}, kSeparator}));
    f.line(":me!u@h JOIN #chan");
    ASSERT_NE(f.windows->find("#chan"), nullptr);
    EXPECT_EQ(f.printed("#chan").size(), 1u);   // a new session line
}

TEST(DispatchCommands, ServerLinesNamingTheStatusWindowNeverCloseIt) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":op!u@h KICK  me :x");   // empty channel
    f.line(":me!u@h PART :");
    f.line(":srv NICK newname");
    EXPECT_EQ(f.status().name(), "");
    EXPECT_EQ(f.windows->first(), &f.status());
}

TEST(DispatchCommands, AutomaticJoinsTakeOnlyOneChannel) {
    IrcFixture f;
    f.tree.at("options.joinoninvite").setValue("yes");
    f.registerAs("me");
    f.line(":a!u@h INVITE me :#ok");
    f.line(":a!u@h INVITE me :#a,0");
    f.line(":a!u@h INVITE me :#a 0");
    f.line(":a!u@h INVITE me :notachannel");
    EXPECT_EQ(f.sent(), Lines{"JOIN #ok"});
}

TEST(DispatchCommands, NickRenamesAQueryUnlessTheNewNameIsTaken) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":bob!u@h PRIVMSG me :hi");
    f.forget();
    f.line(":bob!u@h NICK bobby");
    ASSERT_NE(f.windows->find("bobby"), nullptr);
    EXPECT_EQ(f.windows->find("bob"), nullptr);
    EXPECT_EQ(f.windows->find("bobby")->captionText(), "bobby");
    EXPECT_EQ(f.printed("bobby"), (Shown{{1, text(16441, "bob", "bobby")}}));
    // Both windows exist: both get the line, neither is renamed.
    f.line(":carl!u@h PRIVMSG me :hi");
    f.forget();
    f.line(":carl!u@h NICK bobby");
    EXPECT_NE(f.windows->find("carl"), nullptr);
    EXPECT_EQ(f.printed("carl"), (Shown{{1, text(16441, "carl", "bobby")}}));
    EXPECT_EQ(f.printed("bobby"), (Shown{{1, text(16441, "carl", "bobby")}}));
}

TEST(DispatchCommands, AWelcomeOrANickChangeWithoutTheNickLeavesEveryNameAsItWas) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #chan");
    f.line(":bob!u@h JOIN #chan");
    f.forget();
    for (const char* line : {":s 001", ":s 001 :", ":me!u@h NICK", ":me!u@h NICK :", ":bob!u@h NICK"}) f.line(line);
    EXPECT_EQ(f.connection->ownNick(), "me");
    EXPECT_EQ(f.sent(), Lines{});
    EXPECT_EQ(f.printed("#chan"), Shown{});
    f.line(":bob!u@h NICK bobby");
    EXPECT_EQ(f.printed("#chan"), (Shown{{1, text(16441, "bob", "bobby")}}));
}

// Faults of the message handling the client once had, each row the sound behaviour:
// a mode letter takes its own parameter, a sender without "!user" keeps its nick,
// a colour number is at most two digits, and a redirect registers at the new server.
struct FaultCase {
    const char* description;
    std::vector<std::string> setup;   // fed first, their effects forgotten
    std::string line;                 // read and handled in the main window's queue order
    std::vector<Expect> shown;
    Lines sent;
    Lines members;                    // the list box rows of #c afterwards, when given
};

TEST(DispatchCommands, MendedFaults) {
    const std::string self = ":me!u@h JOIN #c", joinA = ":a!u@h JOIN #c", joinB = ":b!u@h JOIN #c";
    const std::string prefixes = ":s 005 me PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imnpst :are supported";
    const Printed opened{3, text(16391, "22.12.2026 12:34:56")};
    const std::vector<FaultCase> cases = {
        {"MODE +ov a b: o takes a, v takes b", {self, joinA, joinB}, ":op!u@h MODE #c +ov a b",
         {{"#c", {1, text(16425, "op", "+ov", "a b")}}}, {}, {"@a", "+b"}},
        {"MODE -o+h a then: a bare", {self, joinA, ":op!u@h MODE #c +o a"}, ":op!u@h MODE #c -o+h a",
         {{"#c", {1, text(16425, "op", "-o+h", "a")}}}, {}, {"a"}},
        {"MODE +lo 10 a: the limit takes 10", {self, joinA, joinB}, ":op!u@h MODE #c +lo 10 a",
         {{"#c", {1, text(16425, "op", "+lo", "10 a")}}}, {}, {"@a", "b"}},
        {"MODE -l+o a: an unset limit takes nothing", {self, joinA, joinB}, ":op!u@h MODE #c -l+o a",
         {{"#c", {1, text(16425, "op", "-l+o", "a")}}}, {}, {"@a", "b"}},
        {"MODE +bv mask b: the ban takes its mask", {self, joinA, joinB}, ":op!u@h MODE #c +bv a!*@* b",
         {{"#c", {1, text(16425, "op", "+bv", "a!*@* b")}}}, {}, {"+b", "a"}},
        {"MODE +kv key a: the key takes its own", {self, joinA, joinB}, ":op!u@h MODE #c +kv secret a",
         {{"#c", {1, text(16425, "op", "+kv", "secret a")}}}, {}, {"+a", "b"}},
        {"MODE +qo a b after PREFIX with q: q takes a", {self, joinA, joinB, prefixes}, ":op!u@h MODE #c +qo a b",
         {{"#c", {1, text(16425, "op", "+qo", "a b")}}}, {}, {"@b", "a"}},
        {"MODE +qo a b without PREFIX: q takes nothing", {self, joinA, joinB}, ":op!u@h MODE #c +qo a b",
         {{"#c", {1, text(16425, "op", "+qo", "a b")}}}, {}, {"@a", "b"}},
        {"MODE +jv 3:5 a after CHANMODES with j: j takes 3:5",
         {self, joinA, joinB, ":s 005 me CHANMODES=beI,k,jl,imnt :are supported"}, ":op!u@h MODE #c +jv 3:5 a",
         {{"#c", {1, text(16425, "op", "+jv", "3:5 a")}}}, {}, {"+a", "b"}},
        {"005 tokens beyond the ninth parameter are read",
         {self, joinA, joinB, ":s 005 me T1 T2 T3 T4 T5 T6 T7 T8 T9 PREFIX=(yov)!@+ :are supported"},
         ":op!u@h MODE #c +yv a b", {{"#c", {1, text(16425, "op", "+yv", "a b")}}}, {}, {"+b", "a"}},
        {"MODE +o without its nick", {self, joinA}, ":op!u@h MODE #c +o", {{"#c", {1, text(16424, "op", "+o")}}},
         {}, {"a"}},
        {"MODE +v for a nick not in the channel", {self, joinA}, ":op!u@h MODE #c +v z",
         {{"#c", {1, text(16425, "op", "+v", "z")}}}, {}, {"a"}},
        {"prefix nick@host: the sender is nick", {}, ":nick@host PRIVMSG me :hi",
         {{"nick", opened}, {"nick", {0, "<nick> hi"}}}, {}, {}},
        {"prefix nick@host joining", {self}, ":nick@host JOIN #c", {{"#c", {1, text(16433, "nick")}}}, {},
         {"nick"}},
        {"a blank after a bare colour byte stays", {self}, ":a!u@h PRIVMSG #c :\x03" "04red\x03" " 5 items",
         {{"#c", {0, "<a> red 5 items"}}}, {}, {}},
        {"a sign after a colour byte stays", {self}, ":a!u@h PRIVMSG #c :\x03" "+5 apples",
         {{"#c", {0, "<a> +5 apples"}}}, {}, {}},
        {"zero-padded colours still go", {self}, ":a!u@h PRIVMSG #c :\x03" "04,12x\x03" "09y",
         {{"#c", {0, "<a> xy"}}}, {}, {}},
        {"digits after bold stay", {self}, ":a!u@h PRIVMSG #c :\x02" "2\x02" " users",
         {{"#c", {0, "<a> 2 users"}}}, {}, {}},
        {"010 to a new server: connects there and registers", {}, ":s 010 me new.example.org 7000 :use that",
         {{"", {1, "REDIRECTED to new.example.org 7000"}}, {"", {3, text(16403)}}, {"", kSeparator},
          {"", {3, text(16397, "new.example.org", 7000)}}, {"", kSeparator}},
         {"QUIT :bye", "CAP LS 302", "USER selk localhost new.example.org :Real Name", "NICK first"}, {}},
        {"010 to the server connected to: refused and said, the link stays", {}, ":s 010 me irc.example.net 6669 :use this",
         {{"", {1, text(26200, "irc.example.net", 6669)}}}, {}, {}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.registerAs("me");
        for (const std::string& s : c.setup) f.line(s);
        f.forget();
        f.lineInOrder(c.line);
        EXPECT_EQ(allShown(f), c.shown);
        EXPECT_EQ(f.sent(), c.sent);
        if (!c.members.empty()) {
            ListView* rows = f.windows->find("#c")->listBox();
            Lines members;
            for (int i = 0; i < rows->count(); ++i) members.push_back(rows->text(i));
            EXPECT_EQ(members, c.members);
        }
        EXPECT_TRUE(f.connection->connected());
    }
}

TEST(DispatchCommands, NothingAServerSendsStopsTheDispatcher) {
    IrcFixture f;
    f.registerAs("me");
    const char* lines[] = {":", ": ", "::", ":x", " ", ":a!b@c KICK", ":a!b@c MODE", ":a!b@c MODE #c +o",
                           "353", ":s 353 me = #none :a b", ":s 322", ":s 353", ":s 366",
                           ":a!b@c PRIVMSG", ":a!b@c NOTICE", ":a!b@c PRIVMSG x :\x01", ":a!b@c NOTICE x :\x01PING",
                           ":\x01List PRIVMSG me :x", ":#x!u@h PRIVMSG me :x", ":a!b@c JOIN", ":a!b@c TOPIC"};
    for (const char* line : lines) f.line(line);
    f.receive(std::string("PING :a\0b\r\n", 11));
    EXPECT_TRUE(f.connection->connected());
}

// --- numerics -----------------------------------------------------------------

TEST(DispatchNumerics, PlainTexts) {
    runCases({
        {"002", {}, ":s 002 me :Your host", {{"", {1, "Your host"}}}, {}},
        {"250 then separator", {}, ":s 250 me :Highest", {{"", {1, "Highest"}}, {"", kSeparator}}, {}},
        {"253", {}, ":s 253 me 3 :unknown", {{"", {1, "3 unknown"}}}, {}},
        {"252 then separator", {}, ":s 252 me 2 :ops", {{"", {1, "2 ops"}}, {"", kSeparator}}, {}},
        {"256", {}, ":s 256 me srv :Admin", {{"", {1, "srv :Admin"}}}, {}},
        {"004", {}, ":s 004 me srv v1 io ntk", {{"", {1, "srv v1 io ntk"}}, {"", kSeparator}}, {}},
        {"421", {}, ":s 421 me FOO :Unknown command",
         {{"", {1, "!!! FOO Unknown command (Fehler #007)"}}, {"", kSeparator}}, {}},
        {"442", {}, ":s 442 me #c :not on it", {{"", {1, "'#c' not on it (Fehler #002)"}}, {"", kSeparator}}, {}},
        {"375 372 376 motd", {":s 375 me :- start", ":s 372 me :- body"}, ":s 376 me :End",
         {{"", {5, "End"}}, {"", kSeparator}}, {}},
        {"422 ignored", {}, ":s 422 me :MOTD missing", {}, {}},
        {"005 ignored", {}, ":s 005 me A=B :are supported", {}, {}},
        {"265", {}, ":s 265 me :12", {{"", {1, text(16471, "12")}}, {"", kSeparator}}, {}},
        {"412 with its code", {}, ":s 412 me :No text", {{"", {1, text(16409, 18)}}, {"", kSeparator}}, {}},
        {"473", {}, ":s 473 me #c :invite only", {{"", {1, text(16422, "#c", 8)}}, {"", kSeparator}}, {}},
        {"475", {}, ":s 475 me #c :key", {{"", {1, text(16436, "#c", 10)}}, {"", kSeparator}}, {}},
        {"411 no separator", {}, ":s 411 me :No recipient", {{"", {1, text(16656)}}}, {}},
        {"334", {}, ":s 334 me :syntax", {{"", {1, text(16669, "syntax")}}}, {}},
        {"311 without query", {}, ":s 311 me bob u h * :Real",
         {{"", {1, "bob ist u@h * Real"}}}, {}},
        {"404 without window", {}, ":s 404 me #c :Cannot send", {{"", {1, "!!! #c Cannot send (Fehler #009)"}}}, {}},
        {"482 opens the channel", {}, ":s 482 me #c :not op",
         {{"#c", {3, text(16391, "22.12.2026 12:34:56")}}, {"#c", {1, text(16450, "not op")}}}, {}},
    });
}

TEST(DispatchNumerics, RepliesAboutANickGoToItsQueryWindow) {
    std::string query = ":bob!u@h PRIVMSG me :hi";
    runCases({
        {"301 in the query", {query}, ":s 301 me bob :away", {{"bob", {1, text(16418, "bob", "away")}}}, {}},
        {"317 in the query", {query}, ":s 317 me bob 42 :idle", {{"bob", {1, text(16421, "bob", "42")}}}, {}},
        {"318 with the query: no separator", {query}, ":s 318 me bob :End",
         {{"bob", {1, "bob End"}}}, {}},
        {"318 without: separator", {}, ":s 318 me bob :End", {{"", {1, "bob End"}}, {"", kSeparator}}, {}},
        {"401 with the query: both windows", {query}, ":s 401 me bob :No such nick",
         {{"", {1, "'bob' No such nick (Fehler #003)"}}, {"", kSeparator},
          {"bob", {1, "'bob' No such nick (Fehler #003)"}}}, {}},
        {"401 without", {}, ":s 401 me bob :No such nick",
         {{"", {1, "'bob' No such nick (Fehler #003)"}}, {"", kSeparator}}, {}},
        {"404 in the channel only", {":me!u@h JOIN #c"}, ":s 404 me #c :Cannot send",
         {{"#c", {1, "!!! #c Cannot send (Fehler #009)"}}}, {}},
    });
}

TEST(DispatchNumerics, NickInUseDuringRegistrationMovesOnThenAsks) {
    IrcFixture f;
    int accepted = 0;
    f.host.answerNick = [&](int) {
        f.tree.at("volatile.wishnick").setValue("typed");
        ++accepted;
        return true;
    };
    f.connect();
    // The chosen nick (position 0) goes first.
    EXPECT_EQ(f.sent().back(), "NICK first");
    f.forget();
    f.line(":s 433 * first :in use");
    EXPECT_EQ(f.sent(), Lines{"NICK second"});
    EXPECT_EQ(f.printed(f.status()), (Shown{{1, text(16417, "first", 6)}, kSeparator}));
    f.line(":s 437 * second :unavailable");
    EXPECT_EQ(f.sent().back(), "NICK third");
    EXPECT_EQ(f.host.nickPrompts, 0);
    f.line(":s 433 * third :in use");
    EXPECT_EQ(f.host.nickPrompts, 1);
    EXPECT_EQ(f.sent().back(), "NICK typed");
    // irc.nick.0 and .1 are both set: neither changes.
    EXPECT_EQ(f.tree.value("irc.nick.0"), "first");
    EXPECT_EQ(f.tree.value("irc.nick.1"), "second");
}

TEST(DispatchNumerics, AcceptedPromptStoresTheNickAmongTheFirstTwo) {
    IrcFixture f;
    f.tree.at("irc.nick.1").setValue("");
    f.host.answerNick = [&](int) {
        f.tree.at("volatile.wishnick").setValue("typed");
        return true;
    };
    f.connect();
    EXPECT_EQ(f.sent().back(), "NICK first");
    f.line(":s 433 * first :in use");   // position 1 is empty: the prompt
    EXPECT_EQ(f.sent().back(), "NICK typed");
    EXPECT_EQ(f.tree.value("irc.nick.0"), "typed");
    EXPECT_EQ(f.tree.value("irc.nick.1"), "first");
    EXPECT_TRUE(f.connection->connected());
}

TEST(DispatchNumerics, NickInUseAfterRegistrationChangesNothing) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":s 433 me other :in use");
    EXPECT_EQ(f.sent(), Lines{});
    EXPECT_EQ(f.host.nickPrompts, 0);
    EXPECT_EQ(f.connection->ownNick(), "me");
}

TEST(DispatchNumerics, CancelledPromptBeforeRegistrationDisconnects) {
    IrcFixture f;
    f.tree.at("irc.nick.0").setValue("");
    f.connect();   // no nick at all: the prompt opens at once
    EXPECT_EQ(f.host.nickPrompts, 1);
    EXPECT_FALSE(f.connection->connected());
    IrcFixture g;
    g.registerAs("me");
    g.connection->sendLine("NICK bad!");   // typed: the refusal answers it
    g.forget();
    g.line(":s 432 me bad! :Erroneous");
    EXPECT_EQ(g.host.nickPrompts, 1);
    EXPECT_TRUE(g.connection->connected());
    EXPECT_EQ(g.printed(g.status()), (Shown{{1, text(16416, "bad!", 5)}, kSeparator}));
}

TEST(DispatchNumerics, WelcomeSetsTheNickJoinsFavouritesOrTheForcedChannelAndFiresOnConnect) {
    IrcFixture f;
    f.tree.at("irc.channel.0").setValue("#one");
    f.tree.at("irc.channel.1").setValue("friend");
    f.tree.at("irc.channel.2").setValue("");
    f.tree.at("irc.channel.3").setValue("#never");
    f.tree.at("event.onConnect").setValue("/own");
    f.tree.at("event.onConnect.0").setValue("/child");
    f.connect();
    f.forget();
    f.line(":s 001 @me :Welcome home");
    EXPECT_EQ(f.connection->ownNick(), "me");
    EXPECT_EQ(f.sent(), Lines{"JOIN #one"});
    EXPECT_NE(f.windows->find("friend"), nullptr);
    EXPECT_EQ(f.printed(f.status()).at(0), (Printed{1, "Welcome home"}));
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/own", ""}, {"", "/child", ""}}));

    IrcFixture g;
    g.tree.at("irc.channel.0").setValue("#one");
    g.tree.at("volatile.forcejoin").setValue("chat");
    g.connect();
    g.forget();
    g.line(":s 001 me :Welcome");
    EXPECT_EQ(g.sent(), Lines{"JOIN #chat"});
    EXPECT_EQ(g.tree.find("volatile.forcejoin"), nullptr);
}

TEST(DispatchNumerics, NamesAccumulateUntil366AndTheNextReplyStartsAfresh) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #c");
    f.line(":s 353 me = #c :@me +a");
    f.line(":s 353 me = #c :b %c");
    f.line(":s 353 me = #c :d  ");
    f.line(":s 366 me #c :End");
    ChatWindow* w = f.windows->find("#c");
    EXPECT_EQ(w->nickList().size(), 5u);
    EXPECT_EQ(w->listBox()->count(), 5);
    EXPECT_EQ(w->listBox()->text(0), "@me");
    f.line(":s 353 me = #c :x");
    f.line(":s 366 me #c :End");
    EXPECT_EQ(w->nickList().size(), 1u);
    EXPECT_TRUE(f.printed(f.status()).empty());   // options.shownamereply is off
}

TEST(DispatchNumerics, ChannelListRowsReplaceThePreviousListWithOrWithout321) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":s 321 me Channel :Users Name");
    f.line(":s 322 me #a 3 :topic a");
    f.line(":s 322 me #b 5 :topic b");
    f.line(":s 323 me :End");
    ChatWindow* list = f.windows->find(kChannelListName);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->listBox()->count(), 2);
    EXPECT_EQ(list->listBox()->text(0), "#a (3 users): topic a");
    EXPECT_EQ(f.host.posted.size(), 2u);
    EXPECT_EQ(f.host.posted[0], (MemoryIrcHost::Posted{kWindowPrinted, static_cast<uintptr_t>(list->id()), 0}));
    EXPECT_EQ(f.printed(f.status()), (Shown{{1, text(16451)}, {1, text(16435)}, kSeparator}));
    f.line(":s 322 me #c 1 :again");
    EXPECT_EQ(list->listBox()->count(), 1);
    f.line(":s 352 me #c u h s n H :0 Real");
    f.line(":s 315 me #c :End");
    ChatWindow* users = f.windows->find(kUserListName);
    EXPECT_EQ(users->listBox()->text(0), "#c u h s n H :0 Real");
}

TEST(DispatchNumerics, AwayStateChangesFireAndRepaint) {
    IrcFixture f;
    f.tree.at("event.onAway").setValue("/away");
    f.registerAs("me");
    f.line(":s 306 me :You are away");
    EXPECT_EQ(f.tree.value("volatile.away"), "yes");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/away", ""}}));
    f.line(":s 305 me :Back");
    EXPECT_EQ(f.tree.value("volatile.away"), "no");
    EXPECT_EQ(f.host.frameChanges, 2);
    EXPECT_EQ(f.printed(f.status()), (Shown{{1, text(16419)}, kSeparator, {1, text(16420)}, kSeparator}));
}

TEST(DispatchNumerics, TopicAndChannelReplies) {
    setenv("TZ", "UTC", 1);
    tzset();
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #c");
    f.forget();
    f.line(":s 331 me #c :No topic");
    f.line(":s 332 me #c :The topic");
    f.line(":s 333 me #c bob 0");
    f.line(":s 329 me #c 0");
    f.line(":s 324 me #c +ntk secret");
    f.line(":s 329 me #none 0");
    EXPECT_EQ(f.printed("#c"), (Shown{{3, text(16396)}, {3, text(16395, "The topic")},
                                      {3, text(16452, "bob", "01.01.1970 00:00:00")},
                                      {1, text(16643, "01.01.1970 00:00:00")}}));
    ChatWindow* w = f.windows->find("#c");
    EXPECT_EQ(w->topic(), "The topic");
    EXPECT_TRUE(w->modes().noExternal && w->modes().topicOps && w->modes().keyed);
    EXPECT_EQ(w->key(), "secret");
}

TEST(DispatchNumerics, RedirectReusesOrAddsTheServerAndReconnectsThroughTheQueue) {
    IrcFixture f;
    f.tree.at("server.5").setValue("known");
    f.tree.at("server.5.addr").setValue("known.example.net");
    f.tree.at("server.5.port").setValue("6669");
    f.registerAs("me");
    f.line(":s 010 me KNOWN.example.net 6669 :use this");
    EXPECT_EQ(f.tree.value("volatile.forceserver"), "5");
    EXPECT_EQ(f.host.connectCommands, 1);
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.printed(f.status()).at(0), (Printed{1, "REDIRECTED to KNOWN.example.net 6669"}));
    f.connect();
    f.line(":s 010 me new.example.org 7000 :use that");
    EXPECT_EQ(f.tree.value("volatile.forceserver"), "1");
    EXPECT_EQ(f.tree.value("server.1.addr"), "new.example.org");
    EXPECT_EQ(f.tree.value("group.1"), loadString(16668));
    // The posted connect command runs: the forced server is taken.
    f.connect();
    EXPECT_EQ(f.socket.resolvedHost, "new.example.org");
}

// --- CTCP ---------------------------------------------------------------------

TEST(DispatchCtcp, RequestsAreShownAndAnswered) {
    const std::string query = ":bob!u@h PRIVMSG me :hi";
    std::string version = "NOTICE bob :\x01VERSION " + loadString(16454) + " (ru)\x01";
    runCases({
        {"VERSION from a nick without query", {}, ":bob!u@h PRIVMSG me :\x01VERSION\x01",
         {{"", {2, "[bob VERSION]"}}, {"", kSeparator}}, {version}},
        {"PING in the query window", {query}, ":bob!u@h PRIVMSG me :\x01PING 123\x01",
         {{"bob", {2, "[bob PING] 123"}}}, {"NOTICE bob :\x01PING 123\x01"}},
        {"TIME", {}, ":bob!u@h PRIVMSG me :\x01TIME\x01",
         {{"", {2, "[bob TIME] "}}, {"", kSeparator}}, {"NOTICE bob :\x01TIME 2026-12-22 12:34:56\x01"}},
        {"FINGER", {}, ":bob!u@h PRIVMSG me :\x01" "FINGER\x01",
         {{"", {2, "[bob FINGER] "}}, {"", kSeparator}}, {"NOTICE bob :\x01" "FINGER Real Name (selk@example.org)\x01"}},
        {"other keyword", {}, ":bob!u@h PRIVMSG me :\x01" "CLIENTINFO x\x01",
         {{"", {2, "[bob CLIENTINFO] x"}}, {"", kSeparator}}, {}},
        {"ACTION in a channel", {":me!u@h JOIN #c"}, ":bob!u@h PRIVMSG #c :\x01" "ACTION waves\x01",
         {{"#c", {7, "*** bob waves"}}}, {}},
        {"PING reply with a word", {}, ":bob!u@h NOTICE me :\x01PING word\x01",
         {{"", {2, "[bob PING reply] word"}}, {"", kSeparator}}, {}},
        {"VERSION reply", {query}, ":bob!u@h NOTICE me :\x01VERSION v2\x01",
         {{"bob", {2, "[bob VERSION reply] v2"}}}, {}},
    });
}

TEST(DispatchCtcp, FingerIsNotAnsweredWithoutPermissionAndActionOpensAQuery) {
    IrcFixture f;
    f.tree.at("options.finger").setValue("no");
    f.registerAs("me");
    f.line(":bob!u@h PRIVMSG me :\x01" "FINGER\x01");
    EXPECT_EQ(f.sent(), Lines{});
    f.line(":bob!u@h PRIVMSG me :\x01" "ACTION waves");
    EXPECT_EQ(f.printed("bob").back(), (Printed{7, "*** bob waves"}));
}

TEST(DispatchCtcp, PingReplyTimeIsAnUnsignedDifference) {
    IrcFixture f;
    f.registerAs("me");
    f.clock.ticks = 500;   // the request went out 1.5 s ago, before the tick count wrapped
    f.line(":bob!u@h NOTICE me :\x01PING " + std::to_string(static_cast<int32_t>(0xFFFFFFFFu - 999)) + "\x01");
    EXPECT_EQ(f.printed(f.status()).at(0), (Printed{2, "[bob PING reply] 1.50 Sekunden"}));
}

TEST(DispatchCtcp, AnswersLeaveFittedAndAreNotShownAsOwnMessages) {
    IrcFixture f;
    f.registerAs("me");
    const std::string argument(450, 'p');
    f.line(":bob!u@h PRIVMSG me :\x01PING " + argument + "\x01");
    // 430 bytes: 512 with CR LF, less the room for the prefix ":me!~user@host " that
    // the server puts in front; the closing mark stays.
    EXPECT_EQ(f.sent(), Lines{"NOTICE bob :\x01PING " + std::string(411, 'p') + "\x01"});
    EXPECT_EQ(f.printed(f.status()), (Shown{{2, "[bob PING] " + argument}, kSeparator}));
}


// --- Redirects that are not followed ---------------------------------------------

TEST(DispatchRedirects, ARedirectToTheServerConnectedToIsRefusedAndSaid) {
    IrcFixture f;
    f.connect();
    f.line(":s 010 me IRC.example.net 6669 :use this");
    EXPECT_EQ(f.host.connectCommands, 0);
    EXPECT_TRUE(f.connection->connected());
    EXPECT_EQ(f.tree.find("volatile.forceserver"), nullptr);
    EXPECT_EQ(f.printed(f.status()).back(), (Printed{1, text(26200, "IRC.example.net", 6669)}));
}

TEST(DispatchRedirects, AtMostThreeInARowWithoutAWelcomeAndNoEntryBeyondThem) {
    IrcFixture f;
    f.connect();
    for (int i = 1; i <= 5; ++i) {
        f.line(":s 010 me next" + std::to_string(i) + ".example.org 7000 :use that");
        if (i <= kRedirectsInARow) {
            EXPECT_EQ(f.host.connectCommands, i) << i;
            f.connect();
        }
    }
    EXPECT_EQ(f.host.connectCommands, kRedirectsInARow);
    EXPECT_EQ(f.tree.value("server.3.addr"), "next3.example.org");
    EXPECT_EQ(f.tree.find("server.4"), nullptr);
    EXPECT_EQ(f.printed(f.status()).back(), (Printed{1, text(26201, 3, "next5.example.org", 7000)}));
    // A welcome ends the row: the next redirect is followed again.
    f.line(":s 001 me :Welcome");
    f.line(":s 010 me next6.example.org 7000 :use that");
    EXPECT_EQ(f.host.connectCommands, kRedirectsInARow + 1);
}

}  // namespace
}  // namespace selk
