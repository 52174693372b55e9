// Refused nicks through the real dispatcher (433, 437, 432, 431): a refusal acts only
// when it answers the NICK the client sent last, and only once for it, so a burst of
// refusals costs one next nick or one prompt; a prompt never opens inside another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "irc/nick_selection.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

Lines times(int count, const std::string& line) { return Lines(static_cast<size_t>(count), line); }

// The lines as one burst, as a server sends them.
std::string burst(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

Lines nickLines(const Lines& sent) {
    Lines nicks;
    for (const std::string& line : sent)
        if (line == "NICK" || line.starts_with("NICK ")) nicks.push_back(line);
    return nicks;
}

TEST(NickRefusals, CostOneNextNickOrOnePromptPerNickSent) {
    const std::string inUse = ":s 433 * second :Nickname is already in use";
    struct Case {
        const char* description;
        std::string nick0, nick1;   // irc.nick.0 and .1; "" ends the list
        bool registered;            // the welcome came first
        Lines typed;                // sent by the user first
        std::vector<Lines> bursts;  // each arrives at once, after the one before was handled
        Lines whilePrompt;          // arrive while the first prompt is open
        bool accept;                // the user's answer to every prompt
        int prompts;
        Lines nicks;                // every NICK sent since connecting
        bool connected;
        bool askFirst = false;      // the user asks for the prompt (the nick command of the menu)
        bool offered = false;       // the user takes the offered nick as it stands, else types "typedN"
    } cases[] = {
        {"50 refusals of the nick sent: the next nick once", "second", "third", false, {}, {times(50, inUse)}, {},
         true, 0, {"NICK second", "NICK third"}, true},
        {"50 refusals with no nick left: one prompt", "second", "", false, {}, {times(50, inUse)}, {}, true, 1,
         {"NICK second", "NICK typed1"}, true},
        {"50 refusals, the prompt answered with the same nick: one prompt", "second", "", false, {},
         {times(50, inUse)}, {}, true, 1, {"NICK second", "NICK second"}, true, false, true},
        {"a burst handled while its prompt is open: still one prompt", "second", "", false, {}, {{inUse}},
         times(49, inUse), true, 1, {"NICK second", "NICK typed1"}, true},
        {"each NICK refused after it went out: one prompt each", "second", "", false, {},
         {{inUse}, {":s 433 * typed1 :in use"}, {":s 433 * typed2 :in use"}}, {}, true, 3,
         {"NICK second", "NICK typed1", "NICK typed2", "NICK typed3"}, true},
        {"refusals of nicks never sent change nothing", "second", "third", false, {},
         {{":s 433 * other :in use", ":s 437 * other :unavailable", ":s 432 * other :erroneous"}}, {}, true, 0,
         {"NICK second"}, true},
        {"a late refusal of an earlier NICK changes nothing", "second", "third", false, {},
         {{inUse}, {inUse, ":s 437 * third :unavailable"}}, {}, true, 1, {"NICK second", "NICK third", "NICK typed1"},
         true},
        {"the nick sent, cut to the server's limit", "averylongnickname", "third", false, {},
         {{":s 433 * averylong :in use"}}, {}, true, 0, {"NICK averylongnickname", "NICK third"}, true},
        {"in another letter case", "second", "third", false, {}, {{":s 433 * SECOND :in use"}}, {}, true, 0,
         {"NICK second", "NICK third"}, true},
        {"432 three times: one prompt", "second", "third", false, {}, {times(3, ":s 432 * second :erroneous")}, {},
         true, 1, {"NICK second", "NICK typed1"}, true},
        {"431 after a NICK that gave one: nothing", "second", "third", false, {},
         {times(3, ":s 431 * :No nickname given")}, {}, true, 0, {"NICK second"}, true},
        {"431 three times after an empty NICK: one prompt", "second", "third", true, {"NICK"},
         {times(3, ":s 431 me :No nickname given")}, {}, true, 1, {"NICK second", "NICK", "NICK typed1"}, true},
        {"a refusal taken while a prompt is open opens no second one", "second", "third", true, {"NICK bad!"}, {},
         {":s 432 me bad! :erroneous"}, true, 1, {"NICK second", "NICK bad!", "NICK typed1"}, true, true},
        {"cancelled with no nick left: the link closes once", "second", "", false, {}, {times(50, inUse)}, {}, false,
         1, {"NICK second"}, false},
        {"after the welcome a typed nick in use moves nothing", "second", "third", true, {"NICK taken"},
         {times(3, ":s 433 me taken :in use")}, {}, true, 0, {"NICK second", "NICK taken"}, true},
        {"after the welcome a bad typed nick asks once", "second", "third", true, {"NICK bad!"},
         {times(3, ":s 432 me bad! :erroneous")}, {}, true, 1, {"NICK second", "NICK bad!", "NICK typed1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.tree.at("irc.nick.0").setValue(c.nick0);
        f.tree.at("irc.nick.1").setValue(c.nick1);
        f.tree.at("irc.nick.2").setValue("");
        f.host.answerNick = [&](int prompt) {
            // The prompt's own loop goes on handling the server's lines.
            if (prompt == 1 && !c.whilePrompt.empty()) f.receive(burst(c.whilePrompt));
            if (!c.offered) f.tree.at("volatile.wishnick").setValue("typed" + std::to_string(prompt));
            return c.accept;
        };
        f.connect();
        if (c.registered) f.line(":s 001 me :Welcome");
        for (const std::string& line : c.typed) f.connection->sendLine(line);
        if (c.askFirst) askNick(*f.connection);
        for (const Lines& lines : c.bursts) f.receive(burst(lines));
        EXPECT_EQ(f.host.nickPrompts, c.prompts);
        EXPECT_EQ(nickLines(f.sent()), c.nicks);
        EXPECT_EQ(f.connection->connected(), c.connected);
    }
}

// The order of the nicks tried while registering: the chosen one (position 0) first,
// then 1, 2 ... after each refusal; the prompt only once the list is used up.
TEST(NickOrder, ChosenNickFirstThenEachAlternativeThenThePrompt) {
    auto refusal = [&](const std::string& nick) { return ":s 433 * " + nick + " :in use"; };
    struct Case {
        const char* description;
        Lines list;       // irc.nick.0, .1, ...
        int refusals;     // of each nick sent, in turn
        Lines nicks;
        int prompts;
    } cases[] = {
        {"only the chosen nick: sent, no prompt", {"chosen"}, 0, {"NICK chosen"}, 0},
        {"chosen and alternative: the chosen one first", {"chosen", "alt"}, 0, {"NICK chosen"}, 0},
        {"the chosen one refused: the alternative", {"chosen", "alt"}, 1, {"NICK chosen", "NICK alt"}, 0},
        {"three, all refused: each once, then the prompt", {"a", "b", "c"}, 3,
         {"NICK a", "NICK b", "NICK c", "NICK typed1"}, 1},
        {"no nick at all: the prompt at once", {""}, 0, {"NICK typed1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.tree.at("irc").removeChild("nick");
        for (size_t i = 0; i < c.list.size(); ++i) f.tree.at("irc.nick." + std::to_string(i)).setValue(c.list[i]);
        f.host.answerNick = [&](int prompt) {
            f.tree.at("volatile.wishnick").setValue("typed" + std::to_string(prompt));
            return true;
        };
        f.connect();
        for (int i = 0; i < c.refusals; ++i) f.receive(refusal(f.connection->nickSelection().sent()) + "\r\n");
        EXPECT_EQ(nickLines(f.sent()), c.nicks);
        EXPECT_EQ(f.host.nickPrompts, c.prompts);
    }
}

// A nick given at the prompt because none was set is the chosen nick of the next
// start: sent at once, without asking.
TEST(NickOrder, PromptedNickIsUsedAtTheNextStartWithoutAsking) {
    std::string saved;
    {
        IrcFixture f;
        f.tree.at("irc").removeChild("nick");
        f.tree.at("irc.nick.0").setValue("");
        f.host.answerNick = [&](int) {
            f.tree.at("volatile.wishnick").setValue("typed");
            return true;
        };
        f.connect();
        EXPECT_EQ(nickLines(f.sent()), (Lines{"NICK typed"}));
        saved = f.tree.value("irc.nick.0");
    }
    EXPECT_EQ(saved, "typed");
    IrcFixture next;
    next.tree.at("irc").removeChild("nick");
    next.tree.at("irc.nick.0").setValue(saved);
    next.connect();
    EXPECT_EQ(nickLines(next.sent()), (Lines{"NICK typed"}));
    EXPECT_EQ(next.host.nickPrompts, 0);
}

}  // namespace
}  // namespace selk
