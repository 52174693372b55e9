// The settings dialog from its real templates: the page list in the list's
// order, the page shown first, Apply enabled exactly while a page differs, what
// OK, Apply and Cancel leave in the configuration, and the server list's tree.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "config/config_node.h"
#include "config/config_store.h"
#include "dialog_driver.h"
#include "platform/prompts.h"
#include "ui/dialogs/settings/settings_dialog.h"

namespace selk {
namespace {

using namespace selk::test;

constexpr int kPageList = 20532, kApply = 5126;

// The page of the dialog that is shown.
HWND shownPage(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16];
        GetClassNameW(child, name, 16);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

std::vector<std::string> listedCaptions(HWND dialog) {
    HWND list = GetDlgItem(dialog, kPageList);
    std::vector<std::string> captions;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[128] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        captions.emplace_back(text);
    }
    return captions;
}

// Selects the list row with that caption as a click would.
void showPage(HWND dialog, const std::string& caption) {
    const std::vector<std::string> captions = listedCaptions(dialog);
    for (size_t i = 0; i < captions.size(); ++i)
        if (captions[i] == caption) {
            HWND list = GetDlgItem(dialog, kPageList);
            SendMessageW(list, LB_SETCURSEL, i, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPageList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        }
}

void toggle(HWND page, int box) {
    HWND button = GetDlgItem(page, box);
    CheckDlgButton(page, box, IsDlgButtonChecked(page, box) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void edit(HWND page, int field, const std::string& text) {
    typeText(page, field, text);   // the field reports its change itself
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installPromptClasses());
        readBuiltinDefaults(config());
        config().at("options.theme").setValue("builtin");
    }
    void TearDown() override { removePromptClasses(); }

    int run(std::vector<PromptStep> steps, int start = 0) {
        return driveDialog(std::move(steps), [&] { return runSettingsDialog(nullptr, start, hooks); });
    }

    SettingsHooks hooks;
};

TEST_F(SettingsDialogTest, ListsTheCaptionsInTheListsOrderAndShowsTheAskedPage) {
    std::vector<std::string> captions;
    HWND firstPage = nullptr;
    EXPECT_EQ(run({[&](HWND d) {
                       captions = listedCaptions(d);
                       firstPage = shownPage(d);
                       EXPECT_FALSE(enabled(d, kApply));
                       EXPECT_NE(GetDlgItem(firstPage, 20536), nullptr) << "the server list page first";
                       click(d, IDCANCEL);
                   }}),
              kAnswerCancel);
    EXPECT_EQ(captions, (std::vector<std::string>{"Скин", "Алиас", "Установки", "Интеграция", "подключение",
                                                  "вести лог-файл", "автоматизация", "идентификация"}));

    config().at("volatile.prevent.подключение").setValue("yes");
    run({[&](HWND d) {
        captions = listedCaptions(d);
        EXPECT_NE(GetDlgItem(shownPage(d), 20483), nullptr) << "identity first when the server list is hidden";
        click(d, IDCANCEL);
    }});
    EXPECT_EQ(captions.size(), 7u);

    run({[&](HWND d) {
             EXPECT_NE(GetDlgItem(shownPage(d), 20528), nullptr) << "the skin page asked for";
             click(d, IDCANCEL);
         }},
        16455);
}

// The arrow keys as a user presses them: each goes to the window that has the
// keyboard and through the dialog's own key handling. Every row they reach shows
// its page (created then, for most) and the list keeps the keyboard, so the next
// key walks on instead of moving between the page's controls.
TEST_F(SettingsDialogTest, ArrowKeysWalkThePageListWhichKeepsTheKeyboard) {
    struct Case {
        std::vector<WPARAM> keys;
        const char* reached;
    };
    // The dialog opens on "подключение", the fifth row; the list wraps at its ends.
    const Case cases[] = {
        {{VK_UP}, "Интеграция"},
        {{VK_UP, VK_UP, VK_UP, VK_UP}, "Скин"},
        {{VK_DOWN, VK_DOWN, VK_DOWN}, "идентификация"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "Скин"},
        {{VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT, VK_LEFT}, "Интеграция"},
    };
    for (const Case& c : cases) {
        std::vector<PromptStep> steps;
        for (WPARAM key : c.keys)
            steps.push_back([key](HWND d) {
                HWND focus = GetFocus();
                EXPECT_EQ(focus, GetDlgItem(d, kPageList)) << "the list has the keyboard before key " << key;
                pressKey(focus ? focus : d, key);
            });
        std::string reached;
        HWND focusAtEnd = nullptr, list = nullptr;
        HWND page = nullptr;
        steps.push_back([&](HWND d) {
            list = GetDlgItem(d, kPageList);
            focusAtEnd = GetFocus();
            const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
            const std::vector<std::string> captions = listedCaptions(d);
            if (row >= 0 && static_cast<size_t>(row) < captions.size()) reached = captions[row];
            page = shownPage(d);
            click(d, IDCANCEL);
        });
        run(std::move(steps));
        EXPECT_EQ(reached, c.reached) << "after " << c.keys.size() << " key(s)";
        EXPECT_EQ(focusAtEnd, list) << c.reached;
        EXPECT_NE(page, nullptr) << c.reached;
    }
}

TEST_F(SettingsDialogTest, ApplyFollowsWhetherSomePageDiffers) {
    run({[&](HWND d) { showPage(d, "автоматизация"); },
         [&](HWND d) {
             toggle(shownPage(d), 20488);
             EXPECT_TRUE(enabled(d, kApply));
             toggle(shownPage(d), 20488);
             EXPECT_FALSE(enabled(d, kApply)) << "changed and changed back";
             showPage(d, "идентификация");
         },
         [&](HWND d) {
             const std::string nick = config().value("irc.nick.0");
             edit(shownPage(d), 20483, "SOMEONE");
             EXPECT_TRUE(enabled(d, kApply));
             config().at("irc.nick.0").setValue("someone");
             edit(shownPage(d), 20483, "x");
             edit(shownPage(d), 20483, "SOMEONE");
             EXPECT_FALSE(enabled(d, kApply)) << "only the letter case differs";
             config().at("irc.nick.0").setValue(nick);
             click(d, IDCANCEL);
         }});
}

TEST_F(SettingsDialogTest, OkAppliesShownPagesApplyStaysCancelDropsTheRest) {
    config().at("options.joinoninvite").setValue("no");
    config().at("logging.extension").setValue(".txt");
    const std::string nick = "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F";   // Cyrillic, stored as UTF-8
    run({[&](HWND d) { showPage(d, "автоматизация"); },
         [&](HWND d) {
             toggle(shownPage(d), 20488);
             click(d, kApply);
         },
         [&](HWND d) {
             EXPECT_EQ(config().value("options.joinoninvite"), "yes");
             EXPECT_FALSE(enabled(d, kApply));
             showPage(d, "идентификация");
         },
         [&](HWND d) {
             edit(shownPage(d), 20483, nick);
             click(d, IDCANCEL);
         }});
    EXPECT_EQ(config().value("options.joinoninvite"), "yes") << "what Apply wrote stays";
    EXPECT_NE(config().value("irc.nick.0"), nick) << "Cancel dropped the rest";

    run({[&](HWND d) { showPage(d, "идентификация"); },
         [&](HWND d) {
             edit(shownPage(d), 20483, nick);
             toggle(shownPage(d), 20546);
             EXPECT_FALSE(enabled(shownPage(d), 20481)) << "personal fields follow their box";
             click(d, IDOK);
         }});
    EXPECT_EQ(config().value("irc.nick.0"), nick);
    EXPECT_EQ(config().value("options.finger"), "no");
    EXPECT_EQ(config().value("logging.extension"), ".txt") << "a page never shown is not applied";
}

TEST_F(SettingsDialogTest, ServerListShowsTheCopyAndAppliesItOnlyWithOk) {
    size_t groups = 0, servers = 0;
    run({[&](HWND d) {
        HWND tree = GetDlgItem(shownPage(d), 20536);
        for (HTREEITEM g = TreeView_GetRoot(tree); g; g = TreeView_GetNextSibling(tree, g)) {
            ++groups;
            for (HTREEITEM s = TreeView_GetChild(tree, g); s; s = TreeView_GetNextSibling(tree, s)) ++servers;
        }
        config().at("volatile.group.0").setValue("renamed");
        click(d, IDCANCEL);
    }});
    EXPECT_EQ(groups, 1u);
    EXPECT_EQ(servers, 1u);
    EXPECT_EQ(config().value("group.0"), "Selk") << "Cancel leaves the list";
    run({[&](HWND d) {
        config().at("volatile.group.0").setValue("renamed");
        click(d, IDOK);
    }});
    EXPECT_EQ(config().value("group.0"), "renamed");
}

}  // namespace
}  // namespace selk
