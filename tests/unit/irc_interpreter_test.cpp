// executeInput: typed and configured lines, through the default aliases, to what
// is sent to the server, printed, and sent to the main window as command codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "chat/format_text.h"
#include "irc/commands/input_expansion.h"
#include "irc/commands/internal_commands.h"
#include "irc/commands/own_message.h"
#include "support/cmd_fixture.h"
#include "text/string_table.h"

namespace selk::testing {
namespace {

using Lines = std::vector<std::string>;

template <typename... Args>
std::string text(int number, const Args&... args) {
    return formatString(loadString(number), args...);
}

class Interpreter : public CommandFixture {
protected:
    Interpreter() {
        irc.registerAs("me");
        forget();
    }
};

struct LineCase {
    const char* description;
    std::string window;   // "" status, else a channel joined or a window opened first
    std::string line;
    std::optional<std::string> parameters;
    Lines sent;
};

TEST_F(Interpreter, LinesAreExpandedAliasedAndSentAsTyped) {
    tree.at("aliases.first").setValue("me hello");
    const LineCase cases[] = {
        {"alias me: an action to the window", "#c", "/me waves", {}, {"privmsg #c :\x01" "ACTION waves\x01"}},
        {"alias msg: $0 takes the first word", "", "/msg bob hi there", {}, {"privmsg bob :hi there"}},
        {"no alias: sent as typed", "", "/whois bob", {}, {"whois bob"}},
        {"an alias naming an alias sends that word", "", "/first", {}, {"me hello"}},
        {"$$ is one dollar", "", "/echo $$5", {}, {"echo $5"}},
        {"$ before anything else stays", "", "/x $q $", {}, {"x $q $"}},
        {"$0 twice, then the rest", "", "/t [$0][$0][$p]", "a b c d", {"t [a][b][c d]"}},
        {"$p before $0 is the whole text", "", "/t [$p][$0]", "a b c d", {"t [a b c d][a]"}},
        {"$0 without parameters is a space", "", "/t [$0][$p]", {}, {"t [ ][]"}},
        {"$0 of an empty text is empty", "", "/t [$0][$p]", "", {"t [][]"}},
        {"$c and $C name the window", "#c", "/t $c $C", {}, {"t #c #c"}},
        {"$c of the status window is empty", "", "/t [$c]", {}, {"t []"}},
        {"parameters keep aliases away", "", "/me x", "data", {"me x"}},
        {"the call's parameters when there is no rest", "", "/whois", "bob", {"whois bob"}},
        {"no rest and no parameters: the word alone", "", "/whois", {}, {"whois"}},
        {"alias without rest gets an empty text", "#c", "/quit", {}, {"quit :"}},
        {"chat text to a channel", "#c", "hello there", {}, {"PRIVMSG #c :hello there"}},
        {"chat text to the channel list", "\x01List", "hi", {}, {"PRIVMSG \x01List :hi"}},
        {"a command word is cut to 63 bytes", "", "/" + std::string(70, 'w') + " x", {},
         {std::string(63, 'w') + " x"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.description);
        ChatWindow* window = c.window.empty() ? &irc.status() : irc.windows->open(c.window);
        forget();
        std::optional<std::string_view> parameters;
        if (c.parameters) parameters = *c.parameters;
        run(*window, c.line, parameters);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(mainWindow.commands.empty());
    }
}

TEST_F(Interpreter, OddLinesEndCleanly) {
    const LineCase cases[] = {
        {"a slash alone sends the empty word", "", "/", {}, {""}},
        {"a trailing dollar stays", "", "/x $", {}, {"x $"}},
        {"$0 past the last word", "", "/x [$0][$0][$0]", "a", {"x [a][ ][ ]"}},
        {"an unknown '!' alone", "", "/!", {}, {}},
        {"!server with only a colon", "", "/!server :", {}, {}},
        {"!throw with only blanks", "", "/!throw   ", {}, {}},
        {"!query with no nick", "", "/!query", {}, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.description);
        forget();
        std::optional<std::string_view> parameters;
        if (c.parameters) parameters = *c.parameters;
        run(irc.status(), c.line, parameters);
        EXPECT_EQ(sent(), c.sent);
    }
    EXPECT_EQ(events.busy(), 0u);
    EXPECT_EQ(irc.windows->first()->next(), nullptr);
}

TEST_F(Interpreter, ChatTextInTheStatusWindowIsRefused) {
    run("hello");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(shown(irc.status()), Lines{text(16393, 2)});
}

TEST(InputExpansion, TheExpandedLineStopsAt2047Bytes) {
    std::optional<std::string_view> none;
    std::string longLine = "/x " + std::string(3000, 'a');
    EXPECT_EQ(expandLine(longLine, "", none).size(), kExpandedLineLimit);
    // A parameter text that makes it longer is cut too, never inside a character.
    std::string wide = "\xd0\xaf";   // two bytes
    std::string many;
    for (int i = 0; i < 1100; ++i) many += wide;
    std::optional<std::string_view> parameters = many;
    std::string expanded = expandLine("/xy $p", "", parameters);
    EXPECT_EQ(expanded.size(), 2046u);
    EXPECT_EQ(expanded.substr(expanded.size() - 2), wide);
    EXPECT_EQ(expandLine("/say $$p", "", parameters), "/say $p");
    EXPECT_EQ(quoteDollars("a$b$$"), "a$$b$$$$");
}

TEST_F(Interpreter, InternalCommandsAnyLetterCase) {
    run("/!exit");
    run("/!EXIT");
    run("/exit");   // the default alias
    EXPECT_EQ(mainWindow.journal, (Lines{"send WICL", "close", "send WICL", "close", "send WICL", "close"}));

    forget();
    run("/!connect");
    run("/!Disconnect");
    EXPECT_EQ(mainWindow.codes(), (Lines{"FICO", "FIDI"}));
    EXPECT_FALSE(irc.connection->connected());
}

TEST_F(Interpreter, UnknownInternalCommandIsReportedInTheExecutingWindow) {
    ChatWindow& channel = joined("#c");
    run(channel, "/!nosuch");
    EXPECT_EQ(shown(channel), Lines{text(16475, "!nosuch")});
    EXPECT_TRUE(shown(irc.status()).empty());
    EXPECT_TRUE(sent().empty());
}

// /help (the default alias runs !help) answers in the window it was typed in: every
// command of the client, every alias with what it runs, the keys; /help WORD one.
TEST_F(Interpreter, HelpListsCommandsAliasesAndKeysInTheExecutingWindow) {
    tree.at("aliases.help").setValue("!help");
    tree.at("aliases.msg").setValue("privmsg $0 :$p");
    ChatWindow& channel = joined("#c");
    run(channel, "/help");
    Lines all = shown(channel);
    EXPECT_TRUE(shown(irc.status()).empty());
    EXPECT_TRUE(sent().empty());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), text(16902));
    auto has = [&](const std::string& line) { return std::find(all.begin(), all.end(), line) != all.end(); };
    for (std::string_view word : internalCommandWords()) {
        std::string lower(word);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        bool listed = std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.starts_with("  " + lower + " "); });
        EXPECT_TRUE(listed) << word;
    }
    EXPECT_TRUE(has("  /msg → privmsg $0 :$p"));
    EXPECT_TRUE(has("  /help → !help"));
    for (const char* key : {"  Tab, Shift+Tab — ", "  Ctrl+F, F3 — ", "  Ctrl+Tab, ", "  Alt+S — "})
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.starts_with(key); })) << key;

    struct Case {
        const char* word;
        Lines lines;
    } cases[] = {
        {"msg", {"  /msg → privmsg $0 :$p"}},
        {"/MSG", {"  /msg → privmsg $0 :$p"}},
        {"help", {"  /help → !help", text(16922)}},
        {"!server", {text(16919)}},
        {"!charset", {text(16916)}},
        {"ctrl+f", {text(16929)}},
        {"Alt+S", {text(16931)}},
        {"nothing", {text(16907, "nothing")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        forget();
        run(channel, std::string("/help ") + c.word);
        EXPECT_EQ(shown(channel), c.lines);
    }
}

TEST_F(Interpreter, LogAndCommandEchoIntoTheStatusWindow) {
    ChatWindow& channel = joined("#c");
    run(channel, "/!log 100% %s done");
    run(channel, "/!command fic");
    EXPECT_TRUE(mainWindow.commands.empty());
    run(channel, "/!command fico");
    // The letters are upper-cased and carried out at once: the connection starts
    // again, and says so after the echo.
    Lines status = shown(irc.status());
    status.resize(3);
    EXPECT_EQ(status, (Lines{"LOG: 100% %s done", "COMMAND: 'fic'", "COMMAND: 'fico'"}));
    EXPECT_EQ(irc.host.connectCommands, 1);
    EXPECT_EQ(mainWindow.codes(), Lines{"FICO"});
    EXPECT_EQ(mainWindow.commands[0].posted, false);
}

TEST_F(Interpreter, SoundsFollowThePlaySoundsSetting) {
    run("/!sound SystemExclamation");
    tree.at("options.playsounds").setValue("NO");
    run("/!sound WindowsLogon");
    tree.at("options.playsounds").setValue("off");
    run("/!sound Other");
    EXPECT_EQ(sounds.played, (Lines{"SystemExclamation", "Other"}));
}

// A burst of joins or highlighted lines starts its sound once, not once a line.
TEST_F(Interpreter, TheSameSoundIsNotStartedAgainWhileItHasJustStarted) {
    MemoryClock& clock = irc.clock;
    clock.ticks = 0xFFFFFF00u;   // the tick count wraps during the burst
    const struct {
        uint32_t after;   // ms since the step before
        const char* name;
        bool started;
    } steps[] = {
        {0, "SystemExclamation", true},   {1, "SystemExclamation", false},
        {kSoundRepeatMs - 2, "systemexclamation", false},
        {1, "Other", true},               {1, "SystemExclamation", true},
        {kSoundRepeatMs - 1, "SystemExclamation", false},
        {1, "SystemExclamation", true},
    };
    Lines expected;
    for (const auto& step : steps) {
        clock.ticks += step.after;
        run(std::string("/!sound ") + step.name);
        if (step.started) expected.push_back(step.name);
        EXPECT_EQ(sounds.played, expected) << step.name << " after " << step.after << " ms";
    }
}

TEST_F(Interpreter, AnimateCharsetAndQuery) {
    run("/!animate");
    EXPECT_EQ(mainWindow.attentions, 1);

    run("/charset UTF-8");
    EXPECT_EQ(tree.value("volatile.charset"), "65001");
    EXPECT_EQ(tree.value("options.charset"), "UTF-8");
    EXPECT_EQ(shown(irc.status()), Lines{text(16673, "utf-8")});

    ChatWindow* current = irc.windows->current();
    run("/query bob and more");
    ChatWindow* bob = irc.windows->find("bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->kind(), kQueryWindow);
    EXPECT_EQ(irc.windows->current(), current);
}

TEST_F(Interpreter, EventHooksRunThroughTheInterpreter) {
    // onJoining runs in the channel with the nick as parameter text.
    tree.at("event.onJoining.1").setValue("/notice $p :welcome to $c");
    ChatWindow& channel = joined("#c");
    irc.line(":bob!u@h JOIN #c");
    EXPECT_EQ(sounds.played, Lines{"SystemExclamation"});
    EXPECT_EQ(sent(), Lines{"notice bob :welcome to #c"});
    (void)channel;

    // A disconnect plays the logoff sound of the default hook.
    forget();
    run("/!disconnect");
    EXPECT_EQ(sounds.played, Lines{"WindowsLogoff"});
}

// A line printed into a named window ("" is the status window).
struct ShownIn {
    std::string window;
    Printed line;
    friend bool operator==(const ShownIn&, const ShownIn&) = default;
};
std::ostream& operator<<(std::ostream& o, const ShownIn& s) { return o << "[" << s.window << "] " << s.line; }

struct OwnMessageCase {
    const char* description;
    std::string window;   // where the line runs: "" status, else a window opened first
    std::string line;
    std::vector<ShownIn> shown;   // every line printed anywhere, in window order
    Lines sent;
};

class OwnMessages : public Interpreter {
protected:
    OwnMessages() {
        joined("#c");
        irc.windows->open("bob");
        forget();
    }
    // Every window's new lines, in window order.
    std::vector<ShownIn> allShown() {
        std::vector<ShownIn> out;
        for (ChatWindow* w = irc.windows->first(); w; w = w->next())
            for (const Printed& p : irc.printed(*w)) out.push_back({w->name(), p});
        return out;
    }
};

TEST_F(OwnMessages, AreShownInTheWindowOfTheirTargetAsTheOthersGetThem) {
    const OwnMessageCase cases[] = {
        {"chat text in a channel", "#c", "hello", {{"#c", {0, "<me> hello"}}}, {"PRIVMSG #c :hello"}},
        {"chat text in a query", "bob", "hi bob", {{"bob", {0, "<me> hi bob"}}}, {"PRIVMSG bob :hi bob"}},
        {"a PRIVMSG command", "", "/privmsg #c :typed", {{"#c", {0, "<me> typed"}}}, {"privmsg #c :typed"}},
        {"the msg alias", "", "/msg #c hi there", {{"#c", {0, "<me> hi there"}}}, {"privmsg #c :hi there"}},
        {"any letter case", "", "/PrivMsg #c :mixed", {{"#c", {0, "<me> mixed"}}}, {"PrivMsg #c :mixed"}},
        {"a notice", "", "/notice #c note", {{"#c", {6, "-me- note"}}}, {"notice #c :note"}},
        {"an action through the me alias", "#c", "/me dances", {{"#c", {7, "*** me dances"}}},
         {"privmsg #c :\x01" "ACTION dances\x01"}},
        {"an action opens a window for its target", "", "/privmsg carol :\x01" "ACTION waves\x01",
         {{"carol", {3, text(16391, "22.12.2026 12:34:56")}}, {"carol", {7, "*** me waves"}}},
         {"privmsg carol :\x01" "ACTION waves\x01"}},
        {"chat text that is an action", "#c", "\x01" "ACTION nods\x01", {{"#c", {7, "*** me nods"}}},
         {"PRIVMSG #c :\x01" "ACTION nods\x01"}},
        {"a CTCP request is not shown", "", "/privmsg bob :\x01VERSION\x01", {}, {"privmsg bob :\x01VERSION\x01"}},
        {"a CTCP reply is not shown", "", "/notice bob \x01VERSION x\x01", {}, {"notice bob :\x01VERSION x\x01"}},
        {"a target without a window: the status window, with the target", "#c", "/privmsg nobody :to status",
         {{"", {0, text(16900, "nobody", "to status")}}}, {"privmsg nobody :to status"}},
        {"/msg to a nick without a query window", "", "/msg dave hi", {{"", {0, "-> dave: hi"}}},
         {"privmsg dave :hi"}},
        {"/msg to a nick with an open query: as said there", "", "/msg carol hi", {{"carol", {0, "<me> hi"}}},
         {"privmsg carol :hi"}},
        {"a notice to a target without a window", "", "/notice dave note", {{"", {6, "-> -dave- note"}}},
         {"notice dave :note"}},
        {"a word that only begins like one is sent, not shown", "", "/privmsgs #c :x", {}, {"privmsgs #c :x"}},
        {"other commands are not shown", "", "/topic #c :new", {}, {"topic #c :new"}},
        {"nothing after a line break", "", "/privmsg #c :one\ntwo", {{"#c", {0, "<me> one"}}},
         {"privmsg #c :one"}},
    };
    for (const OwnMessageCase& c : cases) {
        SCOPED_TRACE(c.description);
        ChatWindow* window = c.window.empty() ? &irc.status() : irc.windows->find(c.window);
        ASSERT_NE(window, nullptr);
        run(*window, c.line);
        EXPECT_EQ(allShown(), c.shown);
        EXPECT_EQ(sent(), c.sent);
        forget();
    }
}

TEST_F(OwnMessages, ALongMessageIsShownAsItLeftCut) {
    // 430 bytes: 512 with CR LF, less the room for the prefix ":me!~user@host "
    // that the server puts in front when it passes the message on.
    const std::string text(600, 'w');
    run(*irc.windows->find("#c"), text);
    const std::string body(430 - std::string_view("PRIVMSG #c :").size(), 'w');
    EXPECT_EQ(sent(), Lines{"PRIVMSG #c :" + body});
    EXPECT_EQ(allShown(), (std::vector<ShownIn>{{"#c", {0, "<me> " + body}}}));
}

TEST_F(OwnMessages, AreShownEvenWhenTheyAreNotSent) {
    // Too long for one line: refused whole, shown as far as a line goes.
    run("/privmsg #c :" + std::string(1100, 'z'));
    EXPECT_EQ(sent(), Lines{});
    EXPECT_EQ(allShown(), (std::vector<ShownIn>{{"#c", {0, "<me> " + std::string(1023 - 12, 'z')}}}));
    forget();
    irc.connection->disconnect();
    forget();
    run("/privmsg #c :offline");
    EXPECT_EQ(allShown(), (std::vector<ShownIn>{{"#c", {0, "<me> offline"}}}));
    EXPECT_EQ(sent(), Lines{});
}

TEST_F(OwnMessages, AreShownBeforeTheLinkThatRefusedThemIsReportedLost) {
    irc.socket.sendError = 10054;
    run("/privmsg nobody :last words");
    EXPECT_FALSE(irc.connection->connected());
    std::vector<Printed> status = irc.printed(irc.status());
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status[0], (Printed{0, "-> nobody: last words"}));
    EXPECT_EQ(status[1].kind, 3);
}

TEST(MessageCommand, PrivmsgAndNoticeInAnyCaseAndWordsThatBeginWithThem) {
    for (std::string_view word : {"PRIVMSG", "privmsg", "Notice", "NOTICE", "privmsgs", "noticeboard"})
        EXPECT_TRUE(isMessageCommand(word)) << word;
    for (std::string_view word : {"", "PRIVMS", "NOTIC", "msg", "me", "xprivmsg", "QUIT", "PRIV MSG"})
        EXPECT_FALSE(isMessageCommand(word)) << word;
}

}  // namespace
}  // namespace selk::testing
