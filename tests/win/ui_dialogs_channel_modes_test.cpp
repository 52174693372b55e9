// The channel-mode dialog over its block and the about box, from the program's
// templates, driven from inside their modal loops.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "dialog_driver.h"
#include "dialog_driver.h"
#include "platform/prompts.h"
#include "portable_ui/forms/channel_modes_form.h"
#include "ui/dialogs/win32_prompts.h"
#include "update/program_version.h"

namespace selk {
namespace {

using namespace selk::test;

class PromptChannelModesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installPromptClasses()); }
    static void TearDownTestSuite() { removePromptClasses(); }

    static ChannelModeBlock block(bool op, bool topicOps) {
        ChannelModeBlock b;
        std::strcpy(b.name.data(), "#selk");
        std::strcpy(b.topic.data(), "старая тема");
        std::strcpy(b.key.data(), "ключ");
        b.topicOps = topicOps;
        b.secret = 1;
        b.isOperator = op;
        return b;
    }
    Win32Prompts prompts;
};

constexpr int kModeChecks[] = {20553, 20575, 20574, 20573, 20551, 20572, 20552};

TEST_F(PromptChannelModesTest, WhoMayChangeWhat) {
    struct Case {
        const char* description;
        bool op, topicOps, topicEnabled, modesEnabled;
    } cases[] = {
        {"operator", true, true, true, true},
        {"member, topic open", false, false, true, false},
        {"member, mode t", false, true, false, false},
    };
    for (const Case& c : cases) {
        ChannelModeBlock b = block(c.op, c.topicOps);
        bool topic = !c.topicEnabled, key = !c.modesEnabled;
        int checksEnabled = -1;
        std::string topicShown, groupText;
        driveDialog({[&](HWND d) {
                        topic = enabled(d, kChannelTopicEdit);
                        key = enabled(d, kChannelKeyEdit);
                        checksEnabled = 0;
                        for (int id : kModeChecks) checksEnabled += enabled(d, id);
                        topicShown = itemText(d, kChannelTopicEdit);
                        groupText = itemText(d, 24636);
                        click(d, IDCANCEL);
                    }},
                    [&] { return prompts.editChannelModes(b); });
        EXPECT_EQ(topic, c.topicEnabled) << c.description;
        EXPECT_EQ(key, c.modesEnabled) << c.description;
        EXPECT_EQ(checksEnabled, c.modesEnabled ? 7 : 0) << c.description;
        EXPECT_EQ(topicShown, "старая тема");
        EXPECT_EQ(groupText, "режимы канала:");
    }
}

TEST_F(PromptChannelModesTest, OkEditsTheBlockCancelLeavesIt) {
    ChannelModeBlock b = block(true, false);
    bool secretShown = false;
    int answer = driveDialog({[&](HWND d) {
                                 secretShown = IsDlgButtonChecked(d, 20574) == BST_CHECKED;
                                 CheckDlgButton(d, 20574, BST_UNCHECKED);
                                 CheckDlgButton(d, 20551, BST_CHECKED);
                                 CheckDlgButton(d, 20552, BST_CHECKED);
                                 typeText(d, kChannelTopicEdit, "новая тема");
                                 typeText(d, kChannelKeyEdit, "k2");
                                 click(d, IDOK);
                             }},
                             [&] { return prompts.editChannelModes(b); });
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_TRUE(secretShown);
    EXPECT_EQ(b.secret, 0);
    EXPECT_EQ(b.moderated, 1);
    EXPECT_EQ(b.keyed, 1);
    EXPECT_EQ(b.inviteOnly, 0);
    EXPECT_STREQ(b.topic.data(), "новая тема");
    EXPECT_STREQ(b.key.data(), "k2");
    EXPECT_STREQ(b.name.data(), "#selk");

    const ChannelModeBlock before = b;
    answer = driveDialog({[&](HWND d) {
                             CheckDlgButton(d, 20551, BST_UNCHECKED);
                             typeText(d, kChannelTopicEdit, "dropped");
                             SetFocus(GetDlgItem(d, kChannelTopicEdit));
                             pressKey(GetDlgItem(d, kChannelTopicEdit), VK_ESCAPE);
                         }},
                         [&] { return prompts.editChannelModes(b); });
    EXPECT_EQ(answer, kAnswerCancel);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
}

TEST_F(PromptChannelModesTest, AboutBoxShowsItsLinesAndCloses) {
    std::string caption, name, version, developers;
    int answer = driveDialog({[&](HWND d) {
                                 caption = windowText(d);
                                 name = itemText(d, 24670);
                                 version = itemText(d, 24668);
                                 developers = itemText(d, 20581);
                                 click(d, 8);
                             }},
                             [&] { return prompts.run(kAboutDialog); });
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_EQ(caption, "Информация о Selk IRC");
    EXPECT_EQ(name, "Selk IRC");
    EXPECT_EQ(version, "версия " + programVersionText());
    EXPECT_FALSE(developers.empty());

    answer = driveDialog({[](HWND d) { pressKey(GetDlgItem(d, 8), VK_ESCAPE); }},
                         [&] { return prompts.run(kAboutDialog); });
    EXPECT_EQ(answer, kAnswerCancel);

    // An address the shell must not be handed still closes the box.
    config().at("options.website").setValue("file:///c:/windows/notepad.exe");
    answer = driveDialog({[](HWND d) { click(d, 5125); }}, [&] { return prompts.run(kAboutDialog); });
    EXPECT_EQ(answer, kAnswerOk);
}

}  // namespace
}  // namespace selk
