// The mentions window in the main window, in process: Ctrl+M (the accelerator's
// command) opens it with the highlighted lines as rows and the newest selected, and
// Enter on a row shows that line's window scrolled to the line, marked.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/main_window.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "main_window_fixture.h"
#include "portable_ui/input/accelerators.h"
#include "ui/controls/list_view_win32.h"
#include "ui/controls/message_view/chat_view.h"

namespace selk {
namespace {

using test::pump;

class MentionsWindow : public test::MainWindowFixture {
protected:
    void SetUp() override {
        config().at("skin.main.layout").setValue("menu:tab:channel:input");
        config().at("options.highlight.validate").setValue("yes");
        config().at("options.highlight.text").setValue("important");
        createWindowAndSession();
    }
    void TearDown() override { closeWindowAndSession(); }
};

TEST_F(MentionsWindow, CtrlMOpensItAndEnterShowsTheLineMarkedInItsWindow) {
    HACCEL table = mainWindow().accelerators;
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> keys(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, keys.data(), static_cast<int>(keys.size()));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const ACCEL& key) {
        return key.key == 'M' && key.fVirt == (FVIRTKEY | FCONTROL) && key.cmd == kCtrlMCommand;
    })) << "no Ctrl+M in the accelerator table";

    ChatWindow* channel = windows().open("#selk");
    channel->printMessage("an important line", "bob");
    const uint64_t said = channel->messages().endNumber() - 1;
    // Enough lines after it that it is out of sight at the bottom.
    for (int i = 0; i < 300; ++i) channel->printMessage("chatter", "bob");
    windows().open("alice")->printMessage("important too", "alice");
    pump();

    // What TranslateAccelerator sends for Ctrl+M.
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(kCtrlMCommand, 1), 0);
    pump();
    ChatWindow* mentions = windows().find(kMentionsName);
    ASSERT_NE(mentions, nullptr);
    EXPECT_EQ(windows().current(), mentions);
    HWND rows = static_cast<ListViewWin32*>(mentions->listBox())->window();
    EXPECT_TRUE(IsWindowVisible(rows));
    ASSERT_EQ(SendMessageW(rows, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(rows, LB_GETCURSEL, 0, 0), 1) << "the newest row is selected";
    EXPECT_EQ(mentions->listBox()->text(0).find("#selk <bob> an important line"), 8u)
        << mentions->listBox()->text(0);

    SendMessageW(rows, LB_SETCURSEL, 0, 0);
    SendMessageW(rows, WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_EQ(windows().current(), channel);
    auto* view = static_cast<ChatViewWin32*>(channel->messageView());
    EXPECT_TRUE(IsWindowVisible(view->window()));
    MessageViewModel& model = view->model();
    EXPECT_EQ(model.selection().range().first, (TextPoint{said, 0}));
    EXPECT_EQ(model.selection().range().second.line, said);
    EXPECT_FALSE(model.selection().empty());
    // Scrolled up to it: the line is in sight, the newest lines below it are not.
    EXPECT_FALSE(model.following());
    const uint64_t top = model.topRow();
    const uint64_t row = model.rows().rowOfLine(said);
    EXPECT_LE(top, row);
    EXPECT_LT(row, top + static_cast<uint64_t>(model.pageRows()));
}

}  // namespace
}  // namespace selk
