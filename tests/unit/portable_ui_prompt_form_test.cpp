// The prompts' rules apart from their windows: what the fields show at opening,
// when OK and Cancel may be pressed, what OK stores and where fields are cut.
#include <gtest/gtest.h>

#include <string>

#include "config/config_node.h"
#include "portable_ui/forms/channel_modes_form.h"
#include "portable_ui/forms/favourites_form.h"
#include "portable_ui/forms/prompt_form.h"
#include "portable_ui/forms/prompt_join.h"
#include "portable_ui/forms/prompt_text.h"

namespace selk {
namespace {

TEST(PromptText, CutsAfterTheLastWholeCharacter) {
    EXPECT_EQ(cutUtf8("abc", 3), "abc");
    EXPECT_EQ(cutUtf8("abcd", 3), "abc");
    EXPECT_EQ(cutUtf8("a\xD0\xB6", 2), "a");             // Cyrillic ж would be cut
    EXPECT_EQ(cutUtf8("\xD0\xB6\xD0\xB6", 3), "\xD0\xB6");
    EXPECT_EQ(cutUtf8("\xE2\x82\xAC!", 2), "");           // € of three bytes
    EXPECT_EQ(cutUtf8(std::string(70, 'x'), 63).size(), 63u);
}

TEST(JoinPrompt, OkNeedsOneTo31PrintableAsciiBytes) {
    struct Case {
        const char* description;
        std::string field;
        bool acceptable;
    } cases[] = {
        {"a plain name", "chat", true},
        {"a local channel", "&local", true},
        {"empty", "", false},
        {"a space", "my chat", false},
        {"a Cyrillic letter", "\xD1\x87\xD0\xB0\xD1\x82", false},
        {"a control character", "a\tb", false},
        {"31 bytes", std::string(31, 'c'), true},
        {"32 bytes", std::string(32, 'c'), false},
        {"DEL is still in range", "a\x7F", true},
    };
    for (const Case& c : cases) EXPECT_EQ(joinChannelAcceptable(c.field), c.acceptable) << c.description;
}

TEST(JoinPrompt, ALetterFirstGetsAHashOtherPrefixesStay) {
    EXPECT_EQ(joinChannelToStore("chat"), "#chat");
    EXPECT_EQ(joinChannelToStore("Z9"), "#Z9");
    EXPECT_EQ(joinChannelToStore("#chat"), "#chat");
    EXPECT_EQ(joinChannelToStore("&local"), "&local");
    EXPECT_EQ(joinChannelToStore("+modeless"), "+modeless");
    EXPECT_EQ(joinChannelToStore("!ABCDEsafe"), "!ABCDEsafe");
    EXPECT_EQ(joinChannelToStore("9lives"), "9lives");
    EXPECT_EQ(joinChannelToStore("a b"), std::nullopt);
}

class PromptFormTest : public ::testing::Test {
protected:
    const PromptForm& form(int dialog) {
        const PromptForm* f = promptForm(dialog);
        EXPECT_NE(f, nullptr) << dialog;
        static const PromptForm none{0, {}};
        return f ? *f : none;
    }
    ConfigTree tree;
};

TEST_F(PromptFormTest, FieldsOpenWithTheirKeysTheJoinPasswordEmpty) {
    tree.at("volatile.away").setValue("YES");
    tree.at("irc.away").setValue("обед");
    tree.at("volatile.channel").setValue("#last");
    tree.at("volatile.password").setValue("secret");
    tree.at("volatile.wishnick").setValue("selk");

    const PromptValues away = promptValuesAtOpening(form(8200), tree);
    EXPECT_TRUE(away.checks.at(20519));
    EXPECT_EQ(away.texts.at(20518), "обед");
    const PromptValues join = promptValuesAtOpening(form(8217), tree);
    EXPECT_EQ(join.texts.at(20576), "#last");
    EXPECT_EQ(join.texts.at(20577), "");
    EXPECT_EQ(promptValuesAtOpening(form(kNickDialog), tree).texts.at(20545), "selk");

    tree.at("volatile.away").setValue("no");
    EXPECT_FALSE(promptValuesAtOpening(form(8200), tree).checks.at(20519));
}

TEST_F(PromptFormTest, OkStoresEachFieldCutToItsSize) {
    struct Case {
        int dialog;
        int control;
        const char* key;
        size_t bytes;
    } cases[] = {
        {8200, 20518, "irc.away", 63},
        {kNickDialog, 20545, "volatile.wishnick", 63},
        {8224, 20578, "volatile.reason", 63},
        {8225, 20580, "volatile.connectserver", 127},
        {8217, 20577, "volatile.password", 31},
    };
    for (const Case& c : cases) {
        PromptValues values = promptValuesAtOpening(form(c.dialog), tree);
        if (c.dialog == kNickDialog) {
            // A valid nick cannot reach 63 bytes: the cut shows on the longest one.
            values.texts[c.control] = std::string(32, 'n');
            ASSERT_TRUE(storePromptValues(form(c.dialog), values, tree));
            EXPECT_EQ(tree.value(c.key), std::string(32, 'n'));
            continue;
        }
        if (c.dialog == 8217) values.texts[20576] = "chat";
        values.texts[c.control] = std::string(c.bytes + 5, 'x');
        ASSERT_TRUE(storePromptValues(form(c.dialog), values, tree)) << c.key;
        EXPECT_EQ(tree.value(c.key), std::string(c.bytes, 'x')) << c.key;
    }
}

TEST_F(PromptFormTest, AwayStoresYesOrNo) {
    PromptValues values = promptValuesAtOpening(form(8200), tree);
    values.checks[20519] = true;
    ASSERT_TRUE(storePromptValues(form(8200), values, tree));
    EXPECT_EQ(tree.value("volatile.away"), "yes");
    values.checks[20519] = false;
    ASSERT_TRUE(storePromptValues(form(8200), values, tree));
    EXPECT_EQ(tree.value("volatile.away"), "no");
}

TEST_F(PromptFormTest, JoinStoresTheChannelWithItsPrefixAndRefusesBadBytes) {
    PromptValues values = promptValuesAtOpening(form(8217), tree);
    values.texts[20576] = "chat";
    ASSERT_TRUE(storePromptValues(form(8217), values, tree));
    EXPECT_EQ(tree.value("volatile.channel"), "#chat");
    EXPECT_EQ(tree.value("volatile.password"), "");

    values.texts[20576] = "my chat";
    values.texts[20577] = "key";
    EXPECT_FALSE(storePromptValues(form(8217), values, tree));
    EXPECT_EQ(tree.value("volatile.channel"), "#chat");
    EXPECT_EQ(tree.value("volatile.password"), "") << "a refused OK stores nothing";
}

TEST_F(PromptFormTest, NickOkFollowsTheNickRulesAndNoCancel) {
    struct Case {
        const char* nick;
        bool ok;
    } cases[] = {
        {"selk", true}, {"[away]_`{|}^\\", true}, {"a-9", true}, {"9lives", false},
        {"-dash", false}, {"", false}, {"two words", false}, {"ник", false},
        {"abcdefghijklmnopqrstuvwxyz012345", true}, {"abcdefghijklmnopqrstuvwxyz0123456", false},
    };
    PromptValues values;
    for (const Case& c : cases) {
        values.texts[20545] = c.nick;
        EXPECT_EQ(promptOkEnabled(form(kNickDialog), values), c.ok) << c.nick;
        EXPECT_EQ(storePromptValues(form(kNickDialog), values, tree), c.ok) << c.nick;
    }

    EXPECT_TRUE(promptCancelAllowed(form(kNickDialog), tree));
    tree.at("volatile.nocancel").setValue("Yes");
    EXPECT_FALSE(promptCancelAllowed(form(kNickDialog), tree));
    EXPECT_TRUE(promptCancelAllowed(form(8217), tree)) << "only the nick prompt honours it";
    tree.at("volatile.nocancel").setValue("no");
    EXPECT_TRUE(promptCancelAllowed(form(kNickDialog), tree));
}

TEST_F(PromptFormTest, OnlyTheFormDialogsHaveAForm) {
    for (int dialog : {8193, 8198, 8210, 8215, 8216, 0}) EXPECT_EQ(promptForm(dialog), nullptr) << dialog;
}

TEST(ChannelModes, OperatorsChangeModesOthersOnlyAnOpenTopic) {
    ChannelModeBlock block;
    EXPECT_FALSE(channelModesEditable(block));
    EXPECT_TRUE(channelTopicEditable(block));
    block.topicOps = 1;
    EXPECT_FALSE(channelTopicEditable(block));
    block.isOperator = 1;
    EXPECT_TRUE(channelModesEditable(block));
    EXPECT_TRUE(channelTopicEditable(block));
}

TEST(ChannelModes, OkStoresEveryFlagTheTopicAndTheKey) {
    const std::pair<int, uint8_t ChannelModeBlock::*> expected[] = {
        {20553, &ChannelModeBlock::inviteOnly}, {20575, &ChannelModeBlock::privateChannel},
        {20574, &ChannelModeBlock::secret},     {20573, &ChannelModeBlock::noExternal},
        {20551, &ChannelModeBlock::moderated},  {20572, &ChannelModeBlock::topicOps},
        {20552, &ChannelModeBlock::keyed},
    };
    ASSERT_EQ(channelModeChecks().size(), std::size(expected));
    for (const auto& [control, flag] : expected) {
        ChannelModeBlock block;
        block.isOperator = 1;
        storeChannelModes(block, {{control, true}}, "тема", "k");
        for (const auto& [other, otherFlag] : expected)
            EXPECT_EQ(block.*otherFlag, other == control ? 1 : 0) << control << " vs " << other;
        EXPECT_STREQ(block.topic.data(), "тема");
        EXPECT_STREQ(block.key.data(), "k");
        EXPECT_EQ(block.isOperator, 1);
    }
    ChannelModeBlock block;
    block.moderated = 1;
    storeChannelModes(block, {}, std::string(300, 't'), std::string(80, 'k'));
    EXPECT_EQ(block.moderated, 0);
    EXPECT_EQ(std::string(block.topic.data()), std::string(255, 't'));
    EXPECT_EQ(std::string(block.key.data()), std::string(63, 'k'));
}

TEST(Favourites, OpeningListsTheChannelsLastFirst) {
    ConfigTree tree;
    EXPECT_TRUE(favouritesAtOpening(tree).empty());
    tree.at("irc.channel.0").setValue("#selk");
    tree.at("irc.channel.1").setValue("#b key");
    tree.at("irc.channel.2").setValue("#a");
    EXPECT_EQ(favouritesAtOpening(tree), (std::vector<std::string>{"#a", "#b key", "#selk"}));
}

TEST(Favourites, ApplyRenumbersFromZeroAndDropsEmptyEntries) {
    ConfigTree tree;
    for (int i = 0; i < 5; ++i) tree.at("irc.channel." + std::to_string(i)).setValue("#old" + std::to_string(i));
    tree.at("irc.nick.0").setValue("selk");
    storeFavourites(tree, {"#a", "", "#new", "#new", std::string(70, 'z')}, false);
    const ConfigNode* channels = tree.find("irc.channel");
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->count(), 4u);
    EXPECT_EQ(tree.value("irc.channel.0"), "#a");
    EXPECT_EQ(tree.value("irc.channel.1"), "#new");
    EXPECT_EQ(tree.value("irc.channel.2"), "#new");
    EXPECT_EQ(tree.value("irc.channel.3"), std::string(63, 'z'));
    EXPECT_EQ(tree.value("irc.nick.0"), "selk");
    EXPECT_EQ(tree.value("options.joinonconnect"), "no");
    storeFavourites(tree, {}, true);
    EXPECT_EQ(tree.find("irc.channel")->count(), 0u);
    EXPECT_EQ(tree.value("options.joinonconnect"), "yes");
}

}  // namespace
}  // namespace selk
