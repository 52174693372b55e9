// The prompts from the program's own templates, run modally with the skinned
// dialog class in place and driven from inside their message loop: what they
// show, when OK and Cancel work, and what lands in the configuration.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/config_node.h"
#include "dialog_driver.h"
#include "platform/prompts.h"
#include "ui/dialogs/nick_prompt.h"
#include "ui/dialogs/win32_prompts.h"

namespace selk {
namespace {

using namespace selk::test;

class PromptDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installPromptClasses()); }
    static void TearDownTestSuite() { removePromptClasses(); }
    void SetUp() override {
        for (const char* key : {"volatile.wishnick", "volatile.nocancel", "volatile.channel", "volatile.password",
                                "volatile.reason", "volatile.connectserver", "volatile.away", "irc.away"})
            config().at(key).setValue("");
    }
    Win32Prompts prompts;
};

TEST_F(PromptDialogsTest, NickPromptShowsItsTextsAndStoresAValidNick) {
    config().at("volatile.wishnick").setValue("selk");
    std::string caption, label, shown;
    bool okForDigit = true, okForLong = true, okForValid = false;
    size_t played = 0;
    const bool accepted = driveDialog(
        {[&](HWND d) {
             caption = windowText(d);
             label = itemText(d, 24627);
             shown = itemText(d, 20545);
             typeText(d, 20545, "9lives");
             okForDigit = enabled(d, IDOK);
             typeText(d, 20545, std::string(33, 'n'));
             okForLong = enabled(d, IDOK);
             typeText(d, 20545, "Selk_2");
             okForValid = enabled(d, IDOK);
             SetFocus(GetDlgItem(d, 20545));
             pressKey(GetDlgItem(d, 20545), VK_RETURN);
         }},
        [] { return askNickPrompt(nullptr); }, &played);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(played, 1u);
    EXPECT_EQ(caption, "сменить ник");
    EXPECT_EQ(label, "какой ник вы хотели бы использовать?");
    EXPECT_EQ(shown, "selk");
    EXPECT_FALSE(okForDigit);
    EXPECT_FALSE(okForLong);
    EXPECT_TRUE(okForValid);
    EXPECT_EQ(config().value("volatile.wishnick"), "Selk_2");
}

TEST_F(PromptDialogsTest, NickPromptIgnoresEnterWhileTheNickIsInvalid) {
    config().at("volatile.wishnick").setValue("selk");
    const int answer = driveDialog({[](HWND d) {
                                       typeText(d, 20545, "-dash");
                                       SetFocus(GetDlgItem(d, 20545));
                                       pressKey(GetDlgItem(d, 20545), VK_RETURN);
                                   }},
                                   [this] { return prompts.run(8214); });
    EXPECT_EQ(answer, kStillOpen);
    EXPECT_EQ(config().value("volatile.wishnick"), "selk");
}

// A prompt that opens over the main window while a window of it holds the mouse
// (the menu bar and the tabs hold it while the pointer rests on them): the
// holder lets go, and the first click on the prompt's button is the button's.
TEST_F(PromptDialogsTest, TheFirstClickOnAFreshPromptActsWhileAWindowBeneathHeldTheMouse) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SelkPromptBeneath";
    RegisterClassW(&wc);
    HWND beneath = CreateWindowExW(0, L"SelkPromptBeneath", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND bar = CreateWindowExW(0, L"SelkPromptBeneath", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, beneath, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetCapture(bar);
    config().at("volatile.wishnick").setValue("selk");
    HWND held = bar;
    const int answer = driveDialog({[&](HWND d) {
                                       held = GetCapture();
                                       SetForegroundWindow(d);
                                       RECT r{};
                                       GetWindowRect(GetDlgItem(d, IDCANCEL), &r);
                                       SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                                       INPUT click[2] = {};
                                       click[0].type = click[1].type = INPUT_MOUSE;
                                       click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                                       click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
                                       SendInput(2, click, sizeof click[0]);
                                   },
                                   [](HWND) {}, [](HWND) {}, [](HWND) {}},
                                   [beneath] { return Win32Prompts(beneath).run(8214); });
    EXPECT_EQ(held, nullptr) << "the window beneath still held the mouse";
    EXPECT_EQ(answer, IDCANCEL) << "the click on отмена did nothing";
    DestroyWindow(beneath);
}

TEST_F(PromptDialogsTest, NoCancelKeepsTheNickPromptOpenOnEscape) {
    config().at("volatile.wishnick").setValue("selk");
    config().at("volatile.nocancel").setValue("YES");
    bool cancelEnabled = true;
    const bool accepted = driveDialog({[&](HWND d) {
                                           cancelEnabled = enabled(d, IDCANCEL);
                                           typeText(d, 20545, "other");
                                           SetFocus(GetDlgItem(d, 20545));
                                           pressKey(GetDlgItem(d, 20545), VK_ESCAPE);
                                       },
                                       [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }},
                                      [] { return askNickPrompt(nullptr); });
    EXPECT_FALSE(accepted);   // ended by the driver, still open after Escape and the close box
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(config().value("volatile.wishnick"), "selk");
}

TEST_F(PromptDialogsTest, EscapeCancelsAndStoresNothing) {
    for (int dialog : {8200, 8214, 8217, 8224, 8225}) {
        config().at("volatile.wishnick").setValue("selk");
        const int answer = driveDialog({[](HWND d) {
                                           for (int control : {20518, 20545, 20576, 20577, 20578, 20580})
                                               if (GetDlgItem(d, control)) typeText(d, control, "typed");
                                           SetFocus(GetDlgItem(d, IDCANCEL));
                                           pressKey(GetDlgItem(d, IDCANCEL), VK_ESCAPE);
                                       }},
                                       [&] { return prompts.run(dialog); });
        EXPECT_EQ(answer, kAnswerCancel) << dialog;
        EXPECT_EQ(config().value("volatile.wishnick"), "selk") << dialog;
        for (const char* key : {"irc.away", "volatile.channel", "volatile.reason", "volatile.connectserver"})
            EXPECT_EQ(config().value(key), "") << dialog << " " << key;
    }
}

TEST_F(PromptDialogsTest, OkStoresTheFieldAndTheNextOpeningOffersItAgain) {
    struct Case {
        int dialog;
        int control;
        const char* key;
        const char* caption;
        const char* typed;
    } cases[] = {
        {8224, 20578, "volatile.reason", "Kick...", "не флуди"},
        {8225, 20580, "volatile.connectserver", "Change server...", "irc.example.org:6667"},
        {8200, 20518, "irc.away", "отсутствую...", "ушел обедать"},
    };
    for (const Case& c : cases) {
        std::string caption;
        int answer = driveDialog({[&](HWND d) {
                                     caption = windowText(d);
                                     typeText(d, c.control, c.typed);
                                     click(d, IDOK);
                                 }},
                                 [&] { return prompts.run(c.dialog); });
        EXPECT_EQ(answer, kAnswerOk) << c.key;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(config().value(c.key), c.typed);
        std::string offered;
        answer = driveDialog({[&](HWND d) {
                                 offered = itemText(d, c.control);
                                 click(d, IDCANCEL);
                             }},
                             [&] { return prompts.run(c.dialog); });
        EXPECT_EQ(answer, kAnswerCancel);
        EXPECT_EQ(offered, c.typed) << c.key;
    }
}

TEST_F(PromptDialogsTest, AwayPromptShowsAndStoresItsCheckBox) {
    config().at("volatile.away").setValue("Yes");
    bool shownChecked = false;
    std::string checkText;
    const int answer = driveDialog({[&](HWND d) {
                                       shownChecked = IsDlgButtonChecked(d, 20519) == BST_CHECKED;
                                       checkText = itemText(d, 20519);
                                       CheckDlgButton(d, 20519, BST_UNCHECKED);
                                       click(d, IDOK);
                                   }},
                                   [this] { return prompts.run(kAwayDialog); });
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(checkText, "маска режима 'отсутствую':");
    EXPECT_EQ(config().value("volatile.away"), "no");
}

TEST_F(PromptDialogsTest, JoinPromptAddsTheHashAndTakesThirtyOneBytes) {
    struct Case {
        const char* typed;
        bool ok;
        const char* stored;
    } cases[] = {
        {"chat", true, "#chat"},
        {"&local", true, "&local"},
        {"my chat", false, nullptr},
        {"\xD0\xBA\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB", false, nullptr},
    };
    for (const Case& c : cases) {
        config().at("volatile.channel").setValue("#before");
        config().at("volatile.password").setValue("old");
        std::string passwordShown = "?";
        bool ok = !c.ok;
        const int answer = driveDialog({[&](HWND d) {
                                           passwordShown = itemText(d, 20577);
                                           typeText(d, 20576, c.typed);
                                           ok = enabled(d, IDOK);
                                           SetFocus(GetDlgItem(d, 20576));
                                           pressKey(GetDlgItem(d, 20576), VK_RETURN);
                                       }},
                                       [this] { return prompts.run(kJoinDialog); });
        EXPECT_EQ(ok, c.ok) << c.typed;
        EXPECT_EQ(passwordShown, "") << "the password field starts empty";
        if (c.ok) {
            EXPECT_EQ(answer, kAnswerOk) << c.typed;
            EXPECT_EQ(config().value("volatile.channel"), c.stored);
            EXPECT_EQ(config().value("volatile.password"), "") << "no key given";
        } else {
            EXPECT_EQ(answer, kStillOpen) << c.typed;
            EXPECT_EQ(config().value("volatile.channel"), "#before");
        }
    }

    std::string held;
    driveDialog({[&](HWND d) {
                    SetFocus(GetDlgItem(d, 20576));
                    SendDlgItemMessageW(d, 20576, EM_SETSEL, 0, -1);
                    for (int i = 0; i < 32; ++i) SendDlgItemMessageW(d, 20576, WM_CHAR, 'a', 1);
                    SendDlgItemMessageW(d, 20577, WM_CHAR, 'k', 1);
                    held = itemText(d, 20576);
                    click(d, IDOK);
                }},
                [this] { return prompts.run(kJoinDialog); });
    EXPECT_EQ(held, std::string(31, 'a'));
    EXPECT_EQ(config().value("volatile.channel"), "#" + std::string(31, 'a'));
    EXPECT_EQ(config().value("volatile.password"), "k");
}

TEST_F(PromptDialogsTest, DialogsThatAreNotPromptsAnswerCancelWithoutAWindow) {
    // The settings and update dialogs are real ones, driven by their own tests.
    for (int dialog : {kChannelModeDialog, 0, 12345}) {
        size_t played = 0;
        bool sawDialog = false;
        const int answer = driveDialog({[&](HWND) { sawDialog = true; }}, [&] { return prompts.run(dialog); },
                                       &played);
        EXPECT_EQ(answer, kAnswerCancel) << dialog;
        EXPECT_FALSE(sawDialog) << dialog;
    }
}

}  // namespace
}  // namespace selk
