// fireEvent: which lines of an event run, in which window, with which data; and
// when a highlighted line fires onMessage.
#include <gtest/gtest.h>

#include "irc/commands/own_message.h"
#include "irc/event_hooks.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

TEST(FireEvent, OwnLineFirstThenChildrenUpToTheFirstEmptyOne) {
    IrcFixture f;
    f.tree.at("event.onTest").setValue("/own");
    f.tree.at("event.onTest.0").setValue("/zero");
    f.tree.at("event.onTest.1").setValue("/one");
    f.tree.at("event.onTest.2").setValue("");
    f.tree.at("event.onTest.3").setValue("/never");
    f.connection->fireEvent("ONTEST", nullptr, "data");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/own", "data"}, {"", "/zero", "data"}, {"", "/one", "data"}}));
}

TEST(FireEvent, EmptyFirstChildStopsTheRestAndAMissingEventCreatesNothing) {
    IrcFixture f;
    f.tree.at("event.onMessage.0").setValue("");
    f.tree.at("event.onMessage.1").setValue("/!animate");
    f.connection->fireEvent("onMessage");
    f.connection->fireEvent("onNothing");
    EXPECT_TRUE(f.hookRuns.empty());
    EXPECT_EQ(f.tree.find("event.onNothing"), nullptr);
}

TEST(FireEvent, RunsInTheGivenWindowAndSurvivesALineThatClosesIt) {
    IrcFixture f;
    f.tree.at("event.onJoining.0").setValue("/close");
    f.tree.at("event.onJoining.1").setValue("/after");
    ChatWindow* channel = f.windows->open("#c");
    int32_t id = channel->id();
    f.onHook = [&](const HookRun& run) {
        if (run.line == "/close") f.windows->close(id);
    };
    f.connection->fireEvent("onJoining", channel, "bob");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"#c", "/close", "bob"}, {"#c", "/after", "bob"}}));
    EXPECT_EQ(f.windows->find("#c"), nullptr);
}

// onMessage runs once for each highlight: after everything its server line does
// (here the join's own event) and before the next line; a line printed outside a
// server line at once; a highlight printed by onMessage's own lines never again.
TEST(FireEvent, OnMessageFollowsEachHighlightWhenItsLineIsDone) {
    IrcFixture f;
    f.tree.at("event.onMessage.0").setValue("/hooked");
    f.tree.at("event.onMessage.1").setValue("");
    f.tree.at("event.onJoining.0").setValue("/joining");
    f.tree.at("event.onJoining.1").setValue("");
    f.registerAs("me");
    f.line(":me!u@h JOIN :#c");
    f.onHook = [&](const HookRun& run) {
        if (run.line == "/hooked") f.windows->find("#c")->printMessage("important too", "echo");
    };
    f.tree.at("options.highlight.validate").setValue("no");   // the join line is a highlight too
    f.line(":bob!u@h JOIN :#c");
    f.tree.at("options.highlight.validate").setValue("yes");
    f.line(":a!u@h PRIVMSG #c :nothing");
    f.line(":a!u@h PRIVMSG #c :something important");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"#c", "/joining", "bob"}, {"", "/hooked", ""}, {"", "/hooked", ""}}));
    f.hookRuns.clear();
    f.windows->find("#c")->printMessage("important", "me");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/hooked", ""}}));
}

// The user's own highlighted message fires onMessage as it is shown, before the
// message itself leaves: what the event sends goes first.
TEST(FireEvent, OnMessageOfTheOwnMessageRunsBeforeTheMessageLeaves) {
    IrcFixture f;
    f.tree.at("event.onMessage.0").setValue("/hooked");
    f.tree.at("event.onMessage.1").setValue("");
    f.registerAs("me");
    f.line(":me!u@h JOIN :#c");
    f.forget();
    f.onHook = [&](const HookRun& run) {
        if (run.line == "/hooked") f.connection->sendLine("NOTICE bob :seen");
    };
    sendOwnMessage(*f.connection, "PRIVMSG #c :something important");
    EXPECT_EQ(f.hookRuns, (std::vector<HookRun>{{"", "/hooked", ""}}));
    EXPECT_EQ(f.sent(), (std::vector<std::string>{"NOTICE bob :seen", "PRIVMSG #c :something important"}));
}

}  // namespace
}  // namespace selk
