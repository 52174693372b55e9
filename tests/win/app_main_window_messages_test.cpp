// The main window with its children, its connection and its chat windows, in
// process: the layout from the skin's layout string, the tabs that follow the chat
// windows (1300, 1301, 1302, 1304), the maximised size, the control colours,
// docking while moving, and copying from a message view.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client_session.h"
#include "app/line_pump.h"
#include "app/main_window.h"
#include "app/main_window_tabs.h"
#include "app/message_loop.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "main_window_fixture.h"
#include "message_sequence.h"
#include "platform/menu_ids.h"
#include "platform/socket.h"
#include "platform/window_messages.h"
#include "ui/chrome/menu_window.h"
#include "ui/controls/message_view/chat_view.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kLParam;
using test::kPosted;
using test::kSent;
using test::kWParam;
using test::pump;

RECT childRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring title() {
    wchar_t text[256];
    int n = GetWindowTextW(mainWindow().window, text, 256);
    return std::wstring(text, n > 0 ? n : 0);
}

class MainWindowMessages : public test::MainWindowFixture {
protected:
    void SetUp() override { start("menu:tab:channel:input"); }
    void TearDown() override { closeWindowAndSession(); }

    void start(const char* layout) {
        config().at("skin.main.layout").setValue(layout);
        createWindowAndSession();
    }
};

TEST_F(MainWindowMessages, BarsOnTopInputLineAtTheBottomAndThePaneBetween) {
    MainWindow& m = mainWindow();
    ASSERT_TRUE(m.menuBar && m.tabStrip && m.inputLine);
    RECT client{};
    GetClientRect(window(), &client);
    RECT menu = childRect(m.menuBar), tabs = childRect(m.tabStrip), input = childRect(m.inputLine);
    RECT pane = childRect(viewOf(windows().status()));
    EXPECT_EQ(menu.top, 0);
    EXPECT_EQ(tabs.top, menu.bottom);
    EXPECT_EQ(input.bottom, client.bottom);
    EXPECT_EQ(pane.top, tabs.bottom);
    EXPECT_EQ(pane.bottom, input.top);
    EXPECT_EQ(menu.right - menu.left, client.right);
    EXPECT_EQ(pane.right - pane.left, client.right);
}

TEST_F(MainWindowMessages, InputLineOnTopAndTabsAtTheBottom) {
    closeWindowAndSession();
    start("input:channel:tab");
    MainWindow& m = mainWindow();
    RECT client{};
    GetClientRect(window(), &client);
    RECT tabs = childRect(m.tabStrip), input = childRect(m.inputLine);
    RECT pane = childRect(viewOf(windows().status()));
    EXPECT_EQ(input.top, 0);
    EXPECT_EQ(pane.top, input.bottom);
    EXPECT_EQ(pane.bottom, tabs.top);
    EXPECT_EQ(tabs.bottom, client.bottom);
    // The menu bar is not in the layout: it takes no room.
}

// The chat windows tell the main window about themselves by posting (1300 opened,
// 1301 printed, 1302 gone, WM_SIZE once a pane is made), so each is handled after
// the call that caused it; a switch (1304) comes sent and shows the new panes at
// once. A tab added or removed asks for one layout more, posted.
TEST_F(MainWindowMessages, TabsFollowTheChatWindows) {
    // The status window's tab is selected when it is added.
    EXPECT_EQ(selectedTabId(), windows().status()->id());
    EXPECT_EQ(title(), L"Статус - Selk IRC");
    RECT client{};
    GetClientRect(window(), &client);
    const auto statusId = static_cast<WPARAM>(windows().status()->id());
    test::MessageRecorder recorder({kWindowOpened, kWindowPrinted, kWindowDestroyed, kSwitchMessage, WM_SIZE});
    recorder.watch(window());

    // A query opened by the other side stays in the background and its tab is
    // marked when it prints.
    ChatWindow* query = windows().open("bob");
    const auto id = static_cast<WPARAM>(query->id());
    // windows().open("bob"): the window makes its pane and prints its session
    // start while it is built, before the list announces it.
    const ExpectedMessage kQueryOpened[] = {
        {WM_SIZE, kPosted | kWParam | kLParam, SIZE_RESTORED, 0},
        {kWindowPrinted, kPosted | kWParam | kLParam, id, 0},
        {kWindowOpened, kPosted | kWParam, id << 16 | kQueryWindow},
        {WM_SIZE, kPosted | kWParam | kLParam, SIZE_RESTORED, 0},
    };
    pump();
    EXPECT_SEQUENCE(recorder.take(), kQueryOpened);
    EXPECT_EQ(windows().current(), windows().status());
    // Its session start came before its tab: the tab is marked as it comes.
    EXPECT_EQ(tabMark(query->id()), 1);

    // Two lines that want nothing of the user, before the main window gets to them:
    // the second finds the first's notice still queued and posts none.
    query->print(kMessageSystem, "%s", "bob is away");
    query->print(kMessageSystem, "%s", "bob is back");
    // Two server lines, no highlight.
    const ExpectedMessage kQueryPrinted[] = {
        {kWindowPrinted, kPosted | kWParam | kLParam, id, 0},
    };
    pump();
    EXPECT_SEQUENCE(recorder.take(), kQueryPrinted);
    EXPECT_EQ(tabMark(query->id()), 1);
    // Bob's own words are a private message: each says so (flag 2).
    query->printMessage("hi", "bob");
    query->printMessage("again", "bob");
    const ExpectedMessage kPrivatePrinted[] = {
        {kWindowPrinted, kPosted | kWParam | kLParam, id, 2},
        {kWindowPrinted, kPosted | kWParam | kLParam, id, 2},
    };
    pump();
    EXPECT_SEQUENCE(recorder.take(), kPrivatePrinted);

    // Switching shows it, selects its tab, clears the mark, sets the title.
    SendMessageW(window(), kSwitchMessage, id, 0);
    // SendMessage(main, 1304, id): the query's panes laid out and shown, nothing more.
    const ExpectedMessage kSwitched[] = {
        {kSwitchMessage, kSent | kWParam, id},
    };
    EXPECT_SEQUENCE(recorder.take(), kSwitched);
    EXPECT_EQ(windows().current(), query);
    EXPECT_EQ(selectedTabId(), query->id());
    EXPECT_EQ(tabMark(query->id()), 0);
    EXPECT_EQ(title(), L"bob - Selk IRC");
    EXPECT_TRUE(IsWindowVisible(viewOf(query)));
    EXPECT_FALSE(IsWindowVisible(viewOf(windows().status())));
    EXPECT_EQ(childRect(viewOf(query)).right, client.right);

    // Closing it shows the status window and removes its tab.
    ASSERT_TRUE(windows().close(query->id()));
    // windows().close(id): its session-end line, then its end; the main window then
    // switches to the status window itself.
    const ExpectedMessage kQueryClosed[] = {
        {kWindowPrinted, kPosted | kWParam | kLParam, id, 0},
        {kWindowDestroyed, kPosted | kWParam | kLParam, id, 0},
        {kSwitchMessage, kSent | kWParam, statusId},
        {WM_SIZE, kPosted | kWParam | kLParam, SIZE_RESTORED, 0},
    };
    pump();
    EXPECT_SEQUENCE(recorder.take(), kQueryClosed);
    EXPECT_EQ(windows().current(), windows().status());
    EXPECT_EQ(selectedTabId(), windows().status()->id());
    EXPECT_EQ(tabMark(static_cast<int>(id)), -1);
    EXPECT_EQ(title(), L"Статус - Selk IRC");
}

// More windows than a menu holds entries, opened in one go as a flood of private
// messages opens them: every one gets its tab, marked; the shown pane keeps the
// whole pane area (a pane's request to lay out carries no size); a switch between
// any two hides one pane, shows the other and asks nothing more of the main window.
TEST_F(MainWindowMessages, HundredsOfWindowsEachWithItsTab) {
    RECT client{};
    GetClientRect(window(), &client);
    HWND status = viewOf(windows().status());
    const RECT statusBefore = childRect(status);
    std::vector<ChatWindow*> queries;
    for (int i = 0; i < 100; ++i) queries.push_back(windows().open("nick" + std::to_string(i)));
    pump();
    int unmarked = 0;
    for (ChatWindow* query : queries)
        if (tabMark(query->id()) != 1) ++unmarked;
    EXPECT_EQ(unmarked, 0);
    EXPECT_EQ(windows().current(), windows().status());
    EXPECT_TRUE(IsWindowVisible(status));
    // The tab bar took more rows, so the pane starts lower; it still spans the width
    // and reaches the input line.
    const RECT statusAfter = childRect(status);
    EXPECT_EQ(statusAfter.left, 0);
    EXPECT_EQ(statusAfter.right, client.right);
    EXPECT_EQ(statusAfter.bottom, statusBefore.bottom);
    EXPECT_GT(statusAfter.top, statusBefore.top);

    test::MessageRecorder recorder({kWindowOpened, kWindowPrinted, kWindowDestroyed, kSwitchMessage, WM_SIZE});
    recorder.watch(window());
    ChatWindow* from = queries[17];
    ChatWindow* to = queries[93];
    SendMessageW(window(), kSwitchMessage, static_cast<WPARAM>(from->id()), 0);
    SendMessageW(window(), kSwitchMessage, static_cast<WPARAM>(to->id()), 0);
    pump();
    // SendMessage(main, 1304, from), then (main, 1304, to).
    const ExpectedMessage kTwoSwitches[] = {
        {kSwitchMessage, kSent | kWParam, static_cast<WPARAM>(from->id())},
        {kSwitchMessage, kSent | kWParam, static_cast<WPARAM>(to->id())},
    };
    EXPECT_SEQUENCE(recorder.take(), kTwoSwitches);
    int shown = 0;
    for (ChatWindow* query : queries)
        if (IsWindowVisible(viewOf(query))) ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(IsWindowVisible(viewOf(to)));
    EXPECT_FALSE(IsWindowVisible(status));
    EXPECT_EQ(selectedTabId(), to->id());
    EXPECT_EQ(tabMark(to->id()), 0);
    EXPECT_EQ(tabMark(from->id()), 0);
    EXPECT_EQ(childRect(viewOf(to)).top, statusAfter.top);
    EXPECT_EQ(childRect(viewOf(to)).bottom, statusAfter.bottom);

    // Closing the shown one shows the status window again, laid out where it was.
    const int closed = to->id();
    ASSERT_TRUE(windows().close(closed));
    pump();
    EXPECT_EQ(tabMark(closed), -1);
    EXPECT_EQ(selectedTabId(), windows().status()->id());
    EXPECT_TRUE(IsWindowVisible(status));
    EXPECT_EQ(childRect(status).right, client.right);
}

// A thousand tabs take at most a third of the window: the panes and the input line
// keep their place, and a tab switched to in a row not shown brings its row in,
// where a click finds it.
TEST_F(MainWindowMessages, AThousandTabsLeaveThePanesAndTheInputLineOnTheWindow) {
    RECT client{};
    GetClientRect(window(), &client);
    std::vector<ChatWindow*> queries;
    for (int i = 0; i < 1000; ++i) queries.push_back(windows().open("nick" + std::to_string(i)));
    pump();
    const MainWindow& m = mainWindow();
    const RECT tabs = childRect(m.tabStrip), input = childRect(m.inputLine);
    EXPECT_LE(tabs.bottom - tabs.top, client.bottom / 3);
    EXPECT_GE(input.top, tabs.bottom);
    EXPECT_LE(input.bottom, client.bottom);
    const RECT status = childRect(viewOf(windows().status()));
    EXPECT_EQ(status.top, tabs.bottom);
    EXPECT_EQ(status.bottom, input.top);

    const MenuWindow* strip = menuWindowOf(m.tabStrip);
    ASSERT_TRUE(strip);
    const RECT bar{0, 0, tabs.right - tabs.left, tabs.bottom - tabs.top};
    for (size_t at : {size_t{999}, size_t{0}, size_t{500}, size_t{998}}) {
        SendMessageW(window(), kSwitchMessage, static_cast<WPARAM>(queries[at]->id()), 0);
        pump();
        ASSERT_EQ(selectedTabId(), queries[at]->id());
        const RECT tab = strip->entries[static_cast<size_t>(strip->selected - 1)].rect;
        RECT inside{};
        EXPECT_TRUE(IntersectRect(&inside, &tab, &bar) && EqualRect(&inside, &tab)) << at;
        // A click in the middle of the tab switches to it, so the bar's point is this tab.
        int shownTabs = 0;
        for (const MenuEntry& e : strip->entries) {
            const POINT middle{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
            if (PtInRect(&e.rect, middle)) ++shownTabs;
        }
        EXPECT_EQ(shownTabs, 1) << at;
        EXPECT_EQ(childRect(m.tabStrip).bottom, tabs.bottom) << at;
    }
}

// The wheel the input line is given, having the focus, moves the tab bar's rows
// when the pointer is over the bar, and not when it is elsewhere.
TEST_F(MainWindowMessages, TheWheelOverTheTabBarMovesItsRowsFromTheInputLine) {
    for (int i = 0; i < 300; ++i) windows().open("nick" + std::to_string(i));
    pump();
    const MainWindow& m = mainWindow();
    const MenuWindow* strip = menuWindowOf(m.tabStrip);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->firstRow, 0);
    RECT bar{}, input{};
    GetWindowRect(m.tabStrip, &bar);
    GetWindowRect(m.inputLine, &input);
    const auto wheel = [&](const RECT& over) {
        PostMessageW(m.inputLine, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                     MAKELPARAM(over.left + 3, over.top + 3));
        PostQuitMessage(0);
        EXPECT_EQ(runMessageLoop(), 0);
    };
    wheel(input);
    EXPECT_EQ(strip->firstRow, 0);
    wheel(bar);
    EXPECT_EQ(strip->firstRow, 1);
}

// A pane's request to lay out again (WM_SIZE with no size) lays out at the client
// area's size, not at none: the panes would leave the client area bare.
TEST_F(MainWindowMessages, ALayoutRequestWithoutASizeKeepsThePanesWhole) {
    RECT client{};
    GetClientRect(window(), &client);
    HWND status = viewOf(windows().status());
    const RECT before = childRect(status);
    SendMessageW(window(), WM_SIZE, SIZE_RESTORED, 0);
    const RECT after = childRect(status);
    EXPECT_EQ(after.right, client.right);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_GT(after.bottom - after.top, 0);
}

TEST_F(MainWindowMessages, ChannelBecomesCurrentOnlyInTheForeground) {
    SetForegroundWindow(window());
    pump();
    bool foreground = GetForegroundWindow() == window();
    ChatWindow* channel = windows().open("#selk");
    pump();
    EXPECT_EQ(windows().current() == channel, foreground);
    if (foreground) { EXPECT_EQ(title(), L"#selk - Selk IRC"); }
}

TEST_F(MainWindowMessages, MessagesAfterCloseFindNoWindows) {
    ChatWindow* query = windows().open("bob");
    int id = query->id();
    pump();
    HWND main = window();
    SendMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(session().windows, nullptr);
    // Late messages about windows do nothing.
    if (IsWindow(main)) {
        SendMessageW(main, kWindowPrinted, static_cast<WPARAM>(id), 1);
        SendMessageW(main, kSwitchMessage, static_cast<WPARAM>(id), 0);
    }
}

TEST_F(MainWindowMessages, MaximisedSizeFollowsTheWorkAreaAndTheSkinsOverhang) {
    config().at("skin.fullscreen").setValue("3");
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    MINMAXINFO info{};
    EXPECT_EQ(SendMessageW(window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptMaxPosition.x, work.left - 3);
    EXPECT_EQ(info.ptMaxPosition.y, work.top - 3);
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left + 6);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top + 6);
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMaxTrackSize.y, 2 * (work.bottom - work.top));
}

TEST_F(MainWindowMessages, ControlColoursComeFromTheSkin) {
    HDC dc = GetDC(window());
    LRESULT brush = SendMessageW(window(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(skinBrush(kColorEdit)));
    EXPECT_EQ(GetTextColor(dc), skinColors()[kColorEdit].text);
    brush = SendMessageW(window(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(skinBrush(kColorPwnd)));
    EXPECT_EQ(GetBkColor(dc), skinColors()[kColorPwnd].background);
    ReleaseDC(window(), dc);
}

TEST_F(MainWindowMessages, MovingSnapsAtEightPixelsAndNotAtNine) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT start{};
    GetWindowRect(window(), &start);
    POINT grip{start.left + 50, start.top + 10};
    for (int gap : {8, 9}) {
        config().at("options.docking").setValue("yes");
        SetCursorPos(grip.x, grip.y);
        SendMessageW(window(), WM_ENTERSIZEMOVE, 0, 0);
        // The cursor moved so that the left edge would be gap pixels from the
        // work area's.
        SetCursorPos(work.left + gap + 50, grip.y + 100);
        RECT proposed{};
        EXPECT_EQ(SendMessageW(window(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed)), 1);
        SendMessageW(window(), WM_EXITSIZEMOVE, 0, 0);
        EXPECT_EQ(proposed.left, gap == 8 ? work.left : work.left + gap) << gap;
        EXPECT_EQ(proposed.right - proposed.left, start.right - start.left);
    }
    // Without docking nothing is changed.
    config().at("options.docking").setValue("no");
    SendMessageW(window(), WM_ENTERSIZEMOVE, 0, 0);
    RECT proposed{1, 2, 3, 4};
    EXPECT_EQ(SendMessageW(window(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed)), 0);
    EXPECT_EQ(proposed.left, 1);
    SendMessageW(window(), WM_EXITSIZEMOVE, 0, 0);
}

TEST_F(MainWindowMessages, ReleasingTheButtonInAViewCopiesTheSelection) {
    ChatWindow* status = windows().status();
    status->print(kMessageInternal, "%s", "copy me");
    HWND view = viewOf(status);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(view)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(view, text.data(), static_cast<int>(text.size()))));
    const size_t at = text.find(L"copy me");
    ASSERT_NE(at, std::wstring::npos);
    auto pointOf = [&](size_t index) {
        const LRESULT packed = SendMessageW(view, EM_POSFROMCHAR, index, 0);
        return MAKELPARAM(static_cast<SHORT>(LOWORD(packed)) + 1, static_cast<SHORT>(HIWORD(packed)) + 4);
    };
    ASSERT_NE(SendMessageW(view, EM_POSFROMCHAR, at, 0), -1);

    SetFocus(view);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, pointOf(at));
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, pointOf(at + 7));
    SendMessageW(view, WM_LBUTTONUP, 0, pointOf(at + 7));

    ASSERT_TRUE(OpenClipboard(window()));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, L"copy me");
    // Typing goes on in the input line of the window in front.
    if (GetForegroundWindow() == window()) { EXPECT_EQ(GetFocus(), mainWindow().inputLine); }
}

TEST_F(MainWindowMessages, AtMostOneRequestForTheNextLineIsQueued) {
    pump();
    test::MessageRecorder recorder({kSocketEvent});
    recorder.watch(window());
    // Two asks for the next line while one is queued: one message arrives.
    session().ircHost.requestNextLine();
    session().ircHost.requestNextLine();
    EXPECT_TRUE(lineRequestWaiting());
    const ExpectedMessage kOneRead[] = {
        {kSocketEvent, kPosted | kWParam | kLParam, 0, kSocketRead},
    };
    pump();
    EXPECT_SEQUENCE(recorder.take(), kOneRead);
    EXPECT_FALSE(lineRequestWaiting());
    // Handling it allows the next one.
    session().ircHost.requestNextLine();
    pump();
    EXPECT_SEQUENCE(recorder.take(), kOneRead);
    EXPECT_FALSE(lineRequestWaiting());
}

// The accelerator table's Alt+D and Alt+H, pressed in the input line, become the
// main window's commands (sent, marked as from an accelerator), and each opens its
// menu of the bar, whose popup asks the main window for its entries.
TEST_F(MainWindowMessages, AltDAndAltHOpenTheirMenusOfTheBar) {
    struct Case {
        WPARAM key;
        int command;
        int menu;
    } cases[] = {
        {'D', 12292, kFileMenuId},
        {'H', 12290, kHelpMenuId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        test::MessageRecorder recorder({WM_COMMAND, kMenuFillMessage});
        recorder.watch(window());
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_MENU] = 0x80;
        SetKeyboardState(keys);
        constexpr LPARAM kAltContext = 1 << 29;
        PostMessageW(mainWindow().inputLine, WM_SYSKEYDOWN, c.key, kAltContext);
        // Taken by the menu's own loop, which then ends.
        PostMessageW(mainWindow().menuBar, WM_KEYDOWN, VK_ESCAPE, 0);
        PostQuitMessage(0);
        EXPECT_EQ(runMessageLoop(), 0);
        keys[VK_MENU] = 0;
        SetKeyboardState(keys);
        const ExpectedMessage expected[] = {
            {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(c.command, 1), 0},
            {kMenuFillMessage, kSent | kWParam, static_cast<WPARAM>(c.menu)},
        };
        EXPECT_SEQUENCE(recorder.take(window()), expected);
        SendMessageW(mainWindow().menuBar, WM_ACTIVATEAPP, FALSE, 0);
        pump();
    }
}

TEST_F(MainWindowMessages, FocusGoesToTheInputLineAndMinimisingHidesWhenAsked) {
    SetFocus(window());
    EXPECT_EQ(GetFocus(), mainWindow().inputLine);
    EXPECT_EQ(SendMessageW(window(), WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 1);

    config().at("options.hideonminimize").setValue("no");
    ShowWindow(window(), SW_MINIMIZE);
    EXPECT_TRUE(IsWindowVisible(window()));
    ShowWindow(window(), SW_RESTORE);
    config().at("options.hideonminimize").setValue("yes");
    ShowWindow(window(), SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(window()));
}

}  // namespace
}  // namespace selk
