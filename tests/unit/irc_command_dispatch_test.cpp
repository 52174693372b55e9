// Command codes: packing, the request record, and dispatchCommand per code with
// the lines it sends, the window they run in and the dialogs it asks through.
#include <gtest/gtest.h>

#include "irc/commands/command_code.h"
#include "irc/commands/command_context.h"
#include "irc/commands/command_dispatch.h"
#include "irc/commands/command_request.h"
#include "support/cmd_fixture.h"

namespace selk::testing {
namespace {

using Lines = std::vector<std::string>;
using Runs = std::vector<MemoryPrompts::Run>;

TEST(CommandCode, PacksBigEndianAndUnpacksIntoTheSharedBuffer) {
    // The first character takes the highest byte: W, I, C and L are 57, 49, 43 and 4C in hex.
    EXPECT_EQ(packCode("WICL"), 0x5749434Cu);
    EXPECT_EQ(packCode("FICO"), 0x4649434Fu);
    EXPECT_EQ(packCode("US+O"), 0x55532B4Fu);
    // The pointer leads into a buffer that the next call overwrites, so text that must outlive
    // that call has to be copied.
    const char* first = unpackCode(0x41424344u);
    EXPECT_STREQ(first, "ABCD");
    const char* second = unpackCode(packCode("WINE"));
    EXPECT_EQ(first, second);   // one buffer, overwritten
    EXPECT_STREQ(second, "WINE");
}

TEST(CommandRequest, ConstructorsCountsAndTheTextCut) {
    CommandRequest* byNumber = CommandRequest::create(packCode("CHSW"), 5001);
    EXPECT_EQ(byNumber->codeText(), "CHSW");
    EXPECT_EQ(byNumber->number(), 5001);
    EXPECT_EQ(byNumber->text(), "");
    EXPECT_EQ(byNumber->x, 0);

    void* unknown = nullptr;
    EXPECT_EQ(byNumber->QueryInterface(kIidUnknown, &unknown), kSOk);
    EXPECT_EQ(unknown, byNumber);
    InterfaceId other{1, 0, 0, {}};
    EXPECT_EQ(byNumber->QueryInterface(other, &unknown), kENoInterface);
    EXPECT_EQ(unknown, nullptr);
    // Create starts the count at one and the successful QueryInterface adds one. The refused one
    // adds none and clears the pointer it was given, so two Release calls bring the count to zero.
    EXPECT_EQ(byNumber->references(), 2);
    EXPECT_EQ(byNumber->Release(), 1);
    EXPECT_EQ(byNumber->Release(), 0);

    std::string longText(40, 'a');
    longText += "\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf\xd0\xaf";
    CommandRequestPtr byText(CommandRequest::create(packCode("FAJO"), longText));
    EXPECT_EQ(byText->number(), 0);
    // After 40 single bytes each letter takes two, so letters end at even lengths: eleven of them
    // reach 62, and byte 63 would be the first half of the twelfth.
    EXPECT_EQ(byText->text().size(), 62u);   // 63 would cut a character
    EXPECT_EQ(byText->text(), longText.substr(0, 62));
}

// Each test starts with #c as the current window, where me is an operator, bob has voice and carol
// has neither. Codes that act on a user, such as US+O, take their channel from that current
// window.
class Dispatch : public CommandFixture {
protected:
    Dispatch() {
        channel = &joined("#c", "@me +bob carol");
        irc.windows->setCurrent(channel);
        // Comes last, so that what joining sent or showed is not counted among the results of a
        // test.
        forget();
    }
    // Not to be used once the window is closed; a test that closes it during a dialog keeps the id
    // and looks that up instead.
    ChatWindow* channel = nullptr;
};

struct CodeCase {
    const char* code;
    std::string text;
    Lines sent;
};

TEST_F(Dispatch, CodesThatRunALine) {
    // A fixed clock makes the PING line predictable: the ticks are its payload, 4321 below.
    irc.clock.ticks = 4321;
    const CodeCase cases[] = {
        {"COAN", "", {"AWAY :\xd0\xaf \xd0\xbe\xd1\x82\xd0\xbe\xd1\x88\xd0\xb5\xd0\xbb \xd0\xbd\xd0\xb5\xd0\xbd\xd0\xb0\xd0\xb4\xd0\xbe\xd0\xbb\xd0\xb3\xd0\xbe"}},
        {"COAU", "", {"AWAY"}},
        {"COLI", "", {"LIST"}},
        {"COUS", "", {"WHO"}},
        {"US+O", "bob", {"MODE #c +o bob"}},
        {"US-O", "bob", {"MODE #c -o bob"}},
        {"US+V", "bob", {"MODE #c +v bob"}},
        {"US-V", "bob", {"MODE #c -v bob"}},
        {"USAS", "bob", {"privmsg #c :\x01" "ACTION slaps bob around a bit with a large trout\x01"}},
        {"USCF", "bob", {"PRIVMSG bob :\x01" "FINGER\x01"}},
        {"USCP", "bob", {"PRIVMSG bob :\x01" "PING 4321\x01"}},
        {"USCT", "bob", {"PRIVMSG bob :\x01" "TIME\x01"}},
        {"USCV", "bob", {"PRIVMSG bob :\x01" "VERSION\x01"}},
        {"USWI", "bob", {"WHOIS bob"}},
        {"FAJO", "#room secret", {"JOIN #room secret"}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        forget();
        dispatch(c.code, c.text);
        EXPECT_EQ(sent(), c.sent);
    }
    // With no away text set, a default word is sent. A bare AWAY would mean the opposite, as it is
    // the line COAU sends to end the away state.
    tree.at("irc.away").setValue("");
    forget();
    dispatch("COAN");
    EXPECT_EQ(sent(), Lines{"AWAY :away"});
}

TEST_F(Dispatch, UnknownCodeIsAFatalErrorLine) {
    dispatch("ABCD");
    // The code appears both as text and as its packed number in hex, where A to D are 41 to 44.
    EXPECT_EQ(shown(irc.status()), Lines{"*** fatal error: unknown internal command ('ABCD'/#41424344)"});
    EXPECT_EQ(irc.printed(irc.status()).back().kind, 3);
}

TEST_F(Dispatch, ToggleAwayFollowsTheServersAnswer) {
    dispatch("COAT");
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].substr(0, 6), "AWAY :");
    // The server's 306 and 305 replies decide what the next toggle does, not the line sent before:
    // after 306 a bare AWAY goes out, after 305 an away text again.
    irc.line(":srv 306 me :You have been marked as being away");
    forget();
    dispatch("COAT");
    EXPECT_EQ(sent(), Lines{"AWAY"});
    irc.line(":srv 305 me :You are no longer marked as being away");
    forget();
    dispatch("COAT");
    EXPECT_EQ(sent().size(), 1u);
    // The wording comes from the configuration and does not matter here; any line other than the
    // bare command shows that the toggle is marking away again.
    EXPECT_NE(sent()[0], "AWAY");
}

TEST_F(Dispatch, PromptsAnsweredOkOrCancel) {
    struct PromptCase {
        const char* description;
        const char* code;
        int answer;
        std::map<std::string, std::string> user;   // what the user leaves in the keys
        Lines sent;
    };
    // Answer 1 lets the command run and 2 stops it, whatever was typed. An empty channel sends
    // nothing even after 1. The colon marks the last parameter, so it moves from the channel to
    // the password when there is one.
    const PromptCase cases[] = {
        {"away on", "COAW", 1, {{"volatile.away", "yes"}, {"irc.away", "lunch"}}, {"AWAY :lunch"}},
        {"away off", "COAW", 1, {{"volatile.away", "no"}}, {"AWAY"}},
        {"away cancelled", "COAW", 2, {}, {}},
        {"join without key", "COJO", 1, {{"volatile.channel", "#chat"}, {"volatile.password", ""}}, {"JOIN :#chat"}},
        {"join with key", "COJO", 1, {{"volatile.channel", "#chat"}, {"volatile.password", "pw"}}, {"JOIN #chat :pw"}},
        {"join with no channel", "COJO", 1, {{"volatile.channel", ""}}, {}},
        {"join cancelled", "COJO", 2, {{"volatile.channel", "#chat"}}, {}},
        {"change server cancelled", "CHCH", 2, {{"volatile.connectserver", "x.example.net"}}, {}},
    };
    // The tree is carried from case to case, so a case that depends on a key sets it itself:
    // joining without a key writes an empty password instead of relying on a fresh tree.
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.description);
        forget();
        prompts.answer = c.answer;
        prompts.actions.clear();
        // The same action is set for all three dialogs, since a case does not name the one it
        // opens; the size of runs then shows that exactly one was opened.
        for (int dialog : {8200, 8217, 8225})
            prompts.actions[dialog] = [&] {
                for (const auto& [key, value] : c.user) tree.at(key).setValue(value);
            };
        dispatch(c.code);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(prompts.runs.size(), 1u);
    }
}

TEST_F(Dispatch, ChangeServerRunsTheServerCommand) {
    prompts.actions[8225] = [&] { tree.at("volatile.connectserver").setValue("other.example.net:7000"); };
    // Message boxes have an answer of their own, apart from that of the dialogs; 6 is Yes.
    boxes.answer = 6;
    dispatch("CHCH");
    EXPECT_EQ(prompts.runs, (Runs{{8225, 0}}));
    // The port is split off: the address is stored without ":7000" under index 1, and the key
    // server then holds that index.
    EXPECT_EQ(tree.value("server.1.addr"), "other.example.net");
    EXPECT_EQ(tree.value("server"), "1");
}

TEST_F(Dispatch, KickOffersTheLastReasonAndKeepsTheNewOne) {
    tree.at("irc.kick").setValue("go");
    std::string offered;
    // The action stands for the user while the dialog is open. It notes the offered reason first,
    // because the next line overwrites the same key.
    prompts.actions[8224] = [&] {
        offered = tree.value("volatile.reason");
        tree.at("volatile.reason").setValue("costs $$5");
    };
    dispatch("USKI", "bob");
    EXPECT_EQ(offered, "go");
    EXPECT_EQ(prompts.runs, (Runs{{8224, 2}}));
    // Both dollar signs must arrive as typed, in the line and in the stored reason: a reason is
    // plain text, not an alias in which a dollar sign starts a placeholder.
    EXPECT_EQ(sent(), Lines{"KICK #c bob :costs $$5"});
    EXPECT_EQ(tree.value("irc.kick"), "costs $$5");

    forget();
    // The action still writes its reason into the tree, but a cancelled dialog sends no KICK.
    prompts.answer = 2;
    dispatch("USKI", "bob");
    EXPECT_TRUE(sent().empty());
}

TEST_F(Dispatch, ChannelModesForAnOperator) {
    channel->applyModes("+nt");
    channel->setTopic("old topic");
    forget();
    // Edits the block in place, as the dialog would. The arrays have a fixed size, and snprintf
    // keeps each text within it and terminated.
    prompts.editBlock = [](ChannelModeBlock& block) {
        block.inviteOnly = 1;
        block.keyed = 1;
        std::snprintf(block.key.data(), block.key.size(), "%s", "sesame");
        std::snprintf(block.topic.data(), block.topic.size(), "%s", "new $p topic");
    };
    dispatch("CHMD", "#c");
    EXPECT_STREQ(prompts.lastBlock.name.data(), "#c");
    // lastBlock is the block as the dialog received it, before the edit, so it still has the old
    // topic.
    EXPECT_STREQ(prompts.lastBlock.topic.data(), "old topic");
    EXPECT_EQ(prompts.lastBlock.noExternal, 1);
    EXPECT_EQ(prompts.lastBlock.topicOps, 1);
    EXPECT_EQ(prompts.lastBlock.isOperator, 1);
    // The mode line names every flag with a sign, changed or not: n and t are on from before, i
    // and k come from the edit, and m, p and s are off. The key follows as the parameter of +k.
    EXPECT_EQ(sent(), (Lines{"MODE #c +i-m+k+n+t-p-s sesame", "TOPIC #c :new $p topic"}));
    // Both lines run in the status window.
    EXPECT_TRUE(shown(*channel).empty());
}

TEST_F(Dispatch, ChannelModesGoOutWhenTheWindowClosedDuringTheDialog) {
    int32_t id = channel->id();
    // Closing the window here means that the code after the dialog can no longer rely on it; the
    // channel's name has to come from elsewhere, such as the block.
    prompts.editBlock = [&](ChannelModeBlock& block) {
        irc.windows->close(id);
        block.moderated = 1;
    };
    dispatch("CHMD", "#c");
    EXPECT_EQ(irc.windows->findById(id), nullptr);
    // Closing sends the part and the mode line still follows. With -k there is no key, and the
    // trailing space is where it would stand. The unchanged topic sends nothing.
    EXPECT_EQ(sent(), (Lines{"part #c", "MODE #c -i+m-k-n-t-p-s "}));
}

TEST_F(Dispatch, ChannelModesForAMemberSendOnlyAChangedTopic) {
    // Here op is the operator and me a plain member, so no mode line may go out from this channel.
    ChatWindow& other = joined("#d", "@op me");
    other.setTopic("same");
    forget();
    dispatch("CHMD", "#d");
    EXPECT_EQ(prompts.lastBlock.isOperator, 0);
    EXPECT_TRUE(sent().empty());
    // Only the case of one letter changes, and that is enough: the topic is compared byte for
    // byte.
    prompts.editBlock = [](ChannelModeBlock& block) { block.topic[0] = 'S'; };
    dispatch("CHMD", "#d");
    EXPECT_EQ(sent(), Lines{"TOPIC #d :Same"});
    forget();
    prompts.answer = 2;
    dispatch("CHMD", "#d");
    EXPECT_TRUE(sent().empty());
}

TEST_F(Dispatch, WindowsFavouritesAndSwitching) {
    // CHCL: the status window and unknown ids stay; a channel is parted.
    dispatch("CHCL", irc.status().id());
    dispatch("CHCL", 99999);
    EXPECT_EQ(irc.windows->find("#c"), channel);
    EXPECT_TRUE(sent().empty());
    ChatWindow* query = irc.windows->open("bob");
    int32_t queryId = query->id();
    forget();

    // CHFA: the first index without a key.
    tree.at("irc.channel.0").setValue("#a");
    // An empty favourite still takes up its index because its node exists, so #c goes to index 2
    // and not to 1.
    tree.at("irc.channel.1").setValue("");
    dispatch("CHFA", channel->id());
    EXPECT_EQ(tree.value("irc.channel.2"), "#c");

    // FAJO: an open window is switched to (posted); a nick gets its query.
    dispatch("FAJO", "#C");
    // A name without a channel prefix is taken as a nick, so a query window opens and no JOIN is
    // sent.
    dispatch("FAJO", "dave");
    ChatWindow* dave = irc.windows->find("dave");
    ASSERT_NE(dave, nullptr);
    EXPECT_EQ(mainWindow.journal, (Lines{"switch " + std::to_string(channel->id()) + " posted",
                                         "switch " + std::to_string(dave->id()) + " posted"}));

    // WINE/WIPR wrap around; CHSW is sent.
    forget();
    // dave was opened last and so stands at the end of the list, from where the next window is the
    // status window again.
    irc.windows->setCurrent(dave);   // the last
    dispatch("WINE");
    // Set by hand, so that WIPR starts at the front of the list whatever WINE did, and has to wrap
    // round to dave.
    irc.windows->setCurrent(irc.windows->status());
    dispatch("WIPR");
    dispatch("CHSW", queryId);
    EXPECT_EQ(mainWindow.journal, (Lines{"switch " + std::to_string(irc.status().id()) + " sent",
                                         "switch " + std::to_string(dave->id()) + " sent",
                                         "switch " + std::to_string(queryId) + " sent"}));

    forget();
    dispatch("CHCL", channel->id());
    EXPECT_EQ(sent(), Lines{"part #c"});
}

TEST_F(Dispatch, NextWindowWithOnlyTheStatusWindowDoesNothing) {
    while (irc.windows->last() != irc.windows->status()) irc.windows->close(irc.windows->last()->id());
    // With a single window both directions would wrap back to it, and no switch is asked for.
    irc.windows->setCurrent(irc.windows->status());
    dispatch("WINE");
    dispatch("WIPR");
    EXPECT_TRUE(mainWindow.journal.empty());
}

TEST_F(Dispatch, MainWindowCodes) {
    struct PlacementCase {
        const char* code;
        WindowPlacement before;
        const char* done;
    };
    // Each of the two toggles has one state that it restores from: WIRE restores a minimised
    // window and minimises any other, WIZO restores a maximised window and maximises any other.
    const PlacementCase cases[] = {
        {"WIRE", WindowPlacement::minimised, "restore"}, {"WIRE", WindowPlacement::normal, "minimise"},
        {"WIRE", WindowPlacement::maximised, "minimise"}, {"WIZO", WindowPlacement::maximised, "restore"},
        {"WIZO", WindowPlacement::normal, "maximise"},   {"WIZO", WindowPlacement::minimised, "maximise"},
        {"WICL", WindowPlacement::normal, "close"},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.code);
        forget();
        mainWindow.state = c.before;
        dispatch(c.code);
        EXPECT_EQ(mainWindow.journal, Lines{c.done});
    }

    // Built by hand because the request must carry a position; x and y are passed on unchanged to
    // the popup menu.
    CommandRequest* popup = CommandRequest::create(packCode("WISM"));
    popup->x = 120;
    popup->y = 30;
    dispatchCommand(context, popup);
    ASSERT_EQ(mainWindow.popups.size(), 1u);
    EXPECT_EQ(mainWindow.popups[0].menuId, 4996);
    EXPECT_EQ(mainWindow.popups[0].x, 120);
    EXPECT_EQ(mainWindow.popups[0].y, 30);
}

TEST_F(Dispatch, DialogCodes) {
    dispatch("FIOP", 16387);
    // The number of the request, 16387, is handed on to the dialog as its argument.
    EXPECT_EQ(prompts.runs, (Runs{{8210, 16387}}));
    EXPECT_EQ(mainWindow.saves, 1);

    forget();
    dispatch("FAED");
    dispatch("HEAB");
    EXPECT_EQ(prompts.runs, (Runs{{8198, 0}, {8193, 0}}));

    // The update dialog closes the program only when it ends with Yes.
    prompts.answer = 7;
    dispatch("UPDT");
    EXPECT_TRUE(mainWindow.journal.empty());
    prompts.answer = 6;
    dispatch("UPDT");
    EXPECT_EQ(mainWindow.journal, Lines{"close"});

    // The address to open is read from the tree, so the test puts a known one there.
    tree.at(kWebsiteKey).setValue("http://selk.example.org");
    dispatch("HEWE");
    EXPECT_EQ(mainWindow.addresses, Lines{"http://selk.example.org"});
}

TEST_F(Dispatch, ConnectDisconnectAndTheNickPrompt) {
    irc.host.answerNick = [&](int) {
        tree.at("volatile.wishnick").setValue("newnick");
        return true;
    };
    // Index 1 is emptied first, so finding "first" there afterwards shows that the list moved down
    // to make room for the new nick at index 0.
    tree.at("irc.nick.1").setValue("");
    dispatch("BONI");
    EXPECT_EQ(irc.host.nickPrompts, 1);
    EXPECT_EQ(sent(), Lines{"NICK newnick"});
    EXPECT_EQ(tree.value("irc.nick.0"), "newnick");
    EXPECT_EQ(tree.value("irc.nick.1"), "first");

    // Disconnecting comes before connecting, so that connected() has to change both ways; with the
    // connection already up, FICO alone would prove nothing.
    dispatch("FIDI");
    EXPECT_FALSE(irc.connection->connected());
    dispatch("FICO");
    EXPECT_TRUE(irc.connection->connected());
}

}  // namespace
}  // namespace selk::testing
