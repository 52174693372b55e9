// executeInput: typed and configured lines, through the default aliases, to what
// is sent to the server, printed, and sent to the main window as command codes.
#include <gtest/gtest.h>

#include "chat/format_text.h"
#include "irc/commands/input_expansion.h"
#include "text/string_table.h"
#include "support/cmd_fixture.h"

namespace selk::testing {
namespace {

using Lines = std::vector<std::string>;

// Expected messages are built from the program's own string table, so these tests check which text
// is shown with which arguments and do not depend on its wording.
template <typename... Args>
std::string text(int number, const Args&... args) {
    return formatString(loadString(number), args...);
}

// Each test hands lines to run(), which uses the status window unless another is given, and then
// compares what was sent to the server, shown in a window, played, or passed to the main window as
// a command code. The constructor registers with the server first and then forgets that traffic,
// so the records begin empty.
class Interpreter : public CommandFixture {
protected:
    Interpreter() {
        irc.registerAs("me");
        forget();
    }
};

// The parameters are optional because a missing text and an empty one act differently: "$0"
// becomes a blank in the first case and nothing in the second.
struct LineCase {
    const char* description;
    std::string window;   // "" status, else a channel joined or a window opened first
    std::string line;
    std::optional<std::string> parameters;
    Lines sent;
};

TEST_F(Interpreter, LinesAreExpandedAliasedAndSentAsTyped) {
    // The alias text begins with the name of another alias, to show that aliases are replaced
    // once: "/first" sends "me hello" and not an action.
    tree.at("aliases.first").setValue("me hello");
    // $0 takes the next word off the parameters and $p gives what is left at that point. With "a b
    // c d", "[$0][$0][$p]" gives a, b and "c d", whereas a leading $p gives all four words and
    // leaves $0 to take a afterwards.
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
        // Opening a channel produces traffic of its own, which must not count as the result of the
        // line.
        forget();
        std::optional<std::string_view> parameters;
        // The view refers to the string inside the case, which outlives the call to run.
        if (c.parameters) parameters = *c.parameters;
        run(*window, c.line, parameters);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(mainWindow.commands.empty());
    }
}

// Each of these lines lacks something its command needs. Apart from the plain words that are sent
// on, they must have no effect; once the words run out, each further $0 gives a blank.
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
    // No event is left marked as running, and "!query" without a nick has opened no window, so the
    // status window is still the only one.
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
    // Three bytes of command and 3000 of text are cut to the limit.
    EXPECT_EQ(expandLine(longLine, "", none).size(), kExpandedLineLimit);
    // A parameter text that makes it longer is cut too, never inside a character.
    std::string wide = "\xd0\xaf";   // two bytes
    std::string many;
    for (int i = 0; i < 1100; ++i) many += wide;
    std::optional<std::string_view> parameters = many;
    std::string expanded = expandLine("/xy $p", "", parameters);
    // The prefix takes 4 bytes and each letter 2. 1021 letters end at 4 + 2042 = 2046; one more
    // would need 2048, so the last free byte stays unused.
    EXPECT_EQ(expanded.size(), 2046u);
    EXPECT_EQ(expanded.substr(expanded.size() - 2), wide);
    // The doubled dollar is used up first and gives a plain one, so the p after it is ordinary
    // text although parameters are present.
    EXPECT_EQ(expandLine("/say $$p", "", parameters), "/say $p");
    // Doubling every dollar lets a text pass through expandLine and come out as it was.
    EXPECT_EQ(quoteDollars("a$b$$"), "a$$b$$$$");
}

// The typed command and the default alias end in the same internal command. The journal shows the
// code being sent before the window closes, once for each of the three lines.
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

// The alias turns "/help" into an internal command that does not exist. The error names the
// expanded word, appears where the line was typed, and nothing goes to the server.
TEST_F(Interpreter, UnknownInternalCommandIsReportedInTheExecutingWindow) {
    ChatWindow& channel = joined("#c");
    run(channel, "/help");   // the default alias help is !help
    EXPECT_EQ(shown(channel), Lines{text(16475, "!help")});
    EXPECT_TRUE(shown(irc.status()).empty());
    EXPECT_TRUE(sent().empty());
}

TEST_F(Interpreter, LogAndCommandEchoIntoTheStatusWindow) {
    ChatWindow& channel = joined("#c");
    // The percent signs come out unchanged, so the text is not treated as a format even though it
    // contains %s.
    run(channel, "/!log 100% %s done");
    run(channel, "/!command fic");
    // Three letters are echoed but do not make a command code; the four of "fico" do.
    EXPECT_TRUE(mainWindow.commands.empty());
    run(channel, "/!command fico");
    // The letters are upper-cased and carried out at once: the connection starts
    // again, and says so after the echo.
    Lines status = shown(irc.status());
    // Keeps the three echoes and drops what the new connection prints after them. With fewer than
    // three lines it would add empty ones, and the comparison would still fail.
    status.resize(3);
    EXPECT_EQ(status, (Lines{"LOG: 100% %s done", "COMMAND: 'fic'", "COMMAND: 'fico'"}));
    EXPECT_EQ(irc.host.connectCommands, 1);
    EXPECT_EQ(mainWindow.codes(), Lines{"FICO"});
    // Sent and not posted, so the command has been carried out by the time run returns.
    EXPECT_EQ(mainWindow.commands[0].posted, false);
}

// Only the word "no", in either letter case, silences sounds. "off" is not recognised as a
// refusal, so the third sound plays.
TEST_F(Interpreter, SoundsFollowThePlaySoundsSetting) {
    run("/!sound SystemExclamation");
    tree.at("options.playsounds").setValue("NO");
    run("/!sound WindowsLogon");
    tree.at("options.playsounds").setValue("off");
    run("/!sound Other");
    EXPECT_EQ(sounds.played, (Lines{"SystemExclamation", "Other"}));
}

TEST_F(Interpreter, AnimateCharsetAndQuery) {
    run("/!animate");
    EXPECT_EQ(mainWindow.attentions, 1);

    run("/charset UTF-8");
    // The name is kept as typed in the options, while the volatile key holds the code page number
    // found for it; the message shows the name in lower case.
    EXPECT_EQ(tree.value("volatile.charset"), "65001");
    EXPECT_EQ(tree.value("options.charset"), "UTF-8");
    EXPECT_EQ(shown(irc.status()), Lines{text(16673, "utf-8")});

    ChatWindow* current = irc.windows->current();
    // Only the first word names the window, and the rest is ignored. The query is opened without
    // becoming the current window.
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

}  // namespace
}  // namespace selk::testing
