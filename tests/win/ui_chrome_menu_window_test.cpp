// WCMENU windows driven in process: a new menu asks its parent for entries (1281),
// lays them out, posts 1282 for a chosen entry, and its nested loop ends on Escape,
// on deactivation and on the program's quit; while a popup is open the keys are
// the menu's.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "irc/commands/command_request.h"
#include "message_sequence.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "ui/chrome/menu_window.h"
#include "ui/chrome/menu_window_popup.h"
#include "ui/chrome/tab_bar.h"
#include "ui/chrome/tab_cache.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kPosted;
using test::kSent;
using test::kWParam;

int entriesToAdd = 3;
// The popup entry at this index opens a popup of its own (-1: none does).
int entryWithSubmenu = -1;
// Characters that reached the owner while a menu was open.
int charactersHeard = 0;
CommandRequest* lastCommand = nullptr;
MenuWindow* lastFilled = nullptr;

// The owner fills every menu but the tabs with entriesToAdd entries, and releases
// the command requests it is posted, as the main window does.
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMenuFillMessage) {
        MenuWindow* menu = *reinterpret_cast<MenuWindow**>(lParam);
        lastFilled = menu;
        if (menu->createParam == tabBarCell()) return 0;   // tabs come with chat windows
        const bool bar = wParam == 0;
        for (int i = 0; i < entriesToAdd; ++i) {
            const unsigned flags = bar || i == entryWithSubmenu ? kEntryOpensPopup : kEntryIconColumn;
            MenuEntry* e = addMenuEntry(menu, static_cast<uint16_t>(100 + i), "Entry " + std::to_string(i),
                                        bar ? -1 : 2, flags);
            // The last popup entry has an id but no command: it is posted as WM_COMMAND.
            if (e && !bar && i + 1 < entriesToAdd)
                e->command = lastCommand = CommandRequest::create(packCode("FICO"), 100 + i);
        }
        return 0;
    }
    if (message == kCommandMessage) {
        reinterpret_cast<CommandRequest*>(lParam)->Release();
        return 0;
    }
    if (message == WM_CHAR) ++charactersHeard;
    return DefWindowProcW(window, message, wParam, lParam);
}

// 1281: the kind of menu that asks; 1282: the request, and how many hold it as it
// arrives (the entry that posted it keeps one of its own while it lives).
std::string menuNote(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMenuFillMessage) return (*reinterpret_cast<MenuWindow**>(lParam))->kindName;
    std::string note = test::programMessageNote(message, wParam, lParam);
    if (message == kCommandMessage)
        note += ", " + std::to_string(reinterpret_cast<CommandRequest*>(lParam)->references()) + " held";
    return note;
}

// CreateWindow of a menu bar: it asks for its entries while it is made.
const ExpectedMessage kBarFilled[] = {
    {kMenuFillMessage, kSent | kWParam, 0, 0, "Menu"},
};

// A bar made, then a press on its first entry: the popup of entry 100 asks in turn.
const ExpectedMessage kBarThenItsFirstPopup[] = {
    {kMenuFillMessage, kSent | kWParam, 0, 0, "Menu"},
    {kMenuFillMessage, kSent | kWParam, 100, 0, "Popup"},
};

class MenuWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        config().at("options.theme").setValue("builtin");
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
        ASSERT_TRUE(registerMenuClass(GetModuleHandleW(nullptr)));
        WNDCLASSW wc{};
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SelkMenuOwner";
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() {
        freeMenuFonts();
        freeSkinResources();
        freeCurrentSkinArchive();
        config().removeTop("skin");
        config().removeTop("options");
    }
    void SetUp() override {
        lastFilled = nullptr;
        entriesToAdd = 3;
        entryWithSubmenu = -1;
        charactersHeard = 0;
        owner = CreateWindowExW(0, L"SelkMenuOwner", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        recorder.watch(owner);
    }
    void TearDown() override {
        DestroyWindow(owner);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == kCommandMessage) reinterpret_cast<CommandRequest*>(msg.lParam)->Release();
        }
    }
    HWND makeBar(int width) {
        uint16_t zero = 0;
        return CreateWindowExW(0, L"WCMENU", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, 128, owner, nullptr,
                               GetModuleHandleW(nullptr), &zero);
    }
    HWND makePopup(uint16_t id) {
        return CreateWindowExW(WS_EX_TOPMOST, L"WCMENU", L"", WS_POPUP, 100, 100, 150, 130, owner, nullptr,
                               GetModuleHandleW(nullptr), &id);
    }
    // What the owner was sent meanwhile and what is queued for it, in order.
    std::vector<test::SeenMessage> heard() {
        test::dispatchQueued();
        return recorder.take(owner);
    }
    HWND owner = nullptr;
    test::MessageRecorder recorder{{kMenuFillMessage, kCommandMessage, WM_COMMAND}, menuNote};
};

LPARAM at(const RECT& r) { return MAKELPARAM(r.left + 2, r.top + 2); }

TEST_F(MenuWindowTest, BarAsksForItsEntriesAndWrapsThemIntoRows) {
    HWND bar = makeBar(600);
    ASSERT_NE(bar, nullptr);
    EXPECT_SEQUENCE(heard(), kBarFilled);
    MenuWindow* m = menuWindowOf(bar);
    ASSERT_EQ(m, lastFilled);
    ASSERT_EQ(m->count(), 3);
    EXPECT_EQ(m->kindName, "Menu");
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    const RECT& first = m->entries[0].rect;
    EXPECT_EQ(m->entries[1].rect.top, first.top);
    EXPECT_GT(m->entries[1].rect.left, first.right - 1);
    RECT r{};
    GetWindowRect(bar, &r);
    const int oneRow = r.bottom - r.top;
    // Narrower than two entries: one entry per row, the bar grows.
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(first.right - first.left + 4, 128));
    EXPECT_GT(m->entries[1].rect.top, first.top);
    GetWindowRect(bar, &r);
    EXPECT_GT(r.bottom - r.top, oneRow);
    UpdateWindow(bar);
}

TEST_F(MenuWindowTest, TheSixtyFifthEntryIsRefused) {
    entriesToAdd = 64;
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    EXPECT_EQ(m->count(), 64);
    EXPECT_EQ(addMenuEntry(m, 1, "more", -1, 1), nullptr);
    EXPECT_EQ(addMenuEntry(nullptr, 1, "none", -1, 1), nullptr);
}

TEST_F(MenuWindowTest, PopupStacksItsEntriesAndPostsTheChosenCommand) {
    HWND popup = makePopup(42);
    // CreateWindow of a popup with the id 42.
    static const ExpectedMessage kPopupFilled[] = {
        {kMenuFillMessage, kSent | kWParam, 42, 0, "Popup"},
    };
    EXPECT_SEQUENCE(heard(), kPopupFilled);
    MenuWindow* m = menuWindowOf(popup);
    EXPECT_TRUE(m->popup);
    EXPECT_EQ(m->kindName, "Popup");
    ASSERT_EQ(m->count(), 3);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    EXPECT_EQ(m->entries[1].rect.top, m->entries[0].rect.bottom);
    EXPECT_EQ(m->entries[1].rect.right, m->entries[0].rect.right);
    RECT outer{};
    GetWindowRect(popup, &outer);
    EXPECT_GE(outer.bottom - outer.top, m->entries[2].rect.bottom);
    UpdateWindow(popup);

    CommandRequest* command = m->entries[1].command;
    SendMessageW(popup, WM_MOUSEMOVE, 0, at(m->entries[1].rect));
    EXPECT_EQ(m->hovered, 2);
    EXPECT_TRUE(m->entries[1].flags & kEntryHovered);
    SendMessageW(popup, WM_LBUTTONDOWN, 0, at(m->entries[1].rect));
    SendMessageW(popup, WM_LBUTTONUP, 0, at(m->entries[1].rect));
    SendMessageW(popup, WM_LBUTTONUP, 0, at(m->entries[2].rect));
    // Releases over the entry with a command and over the one with only an id:
    // both posted, the request with a reference of its own beside the entry's.
    static const ExpectedMessage kEntriesChosen[] = {
        {kCommandMessage, kPosted | kWParam, 0, 0, "FICO 101, 2 held"},
        {WM_COMMAND, kPosted | kWParam, 102},
    };
    std::vector<test::SeenMessage> got = heard();
    EXPECT_SEQUENCE(got, kEntriesChosen);
    if (!got.empty()) { EXPECT_EQ(reinterpret_cast<CommandRequest*>(got[0].lParam), command); }
    // The owner let go of the one that came with the message.
    EXPECT_EQ(command->references(), 1);
    DestroyWindow(popup);
}

TEST_F(MenuWindowTest, LoopOpensThePopupAndEndsOnCancelModeLeavingItShown) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    // Queued before the click: the nested loop takes it and ends.
    PostMessageW(bar, WM_CANCELMODE, 0, 0);
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(m->entries[0].rect));
    EXPECT_FALSE(m->looping);
    EXPECT_EQ(m->opened, 1);
    HWND popup = m->entries[0].popupWindow;
    ASSERT_TRUE(IsWindow(popup));
    EXPECT_EQ(m->entries[0].submenu, menuWindowOf(popup));
    EXPECT_EQ(lastFilled, menuWindowOf(popup));

    // Deactivation closes the open entry; its popup goes with the posted close.
    SendMessageW(bar, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(m->opened, 0);
    EXPECT_EQ(m->entries[0].popupWindow, nullptr);
    EXPECT_SEQUENCE(heard(), kBarThenItsFirstPopup);
    EXPECT_FALSE(IsWindow(popup));
}

// What the display shows of a window once its messages are handled.
std::vector<COLORREF> shownPixels(HWND window) {
    MSG msg;
    for (int round = 0; round < 5; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    RECT r{};
    GetWindowRect(window, &r);
    std::vector<COLORREF> out;
    HDC screen = GetDC(nullptr);
    for (int y = r.top; y < r.bottom; y += 3)
        for (int x = r.left; x < r.right; x += 3) out.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return out;
}

TEST_F(MenuWindowTest, PopupOpenedFromTheBarIsDrawn) {
    ShowWindow(owner, SW_SHOWNOACTIVATE);
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    PostMessageW(bar, WM_CANCELMODE, 0, 0);
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(m->entries[0].rect));
    HWND popup = m->entries[0].popupWindow;
    ASSERT_TRUE(IsWindowVisible(popup));
    std::vector<COLORREF> pixels = shownPixels(popup);
    ASSERT_FALSE(pixels.empty());
    const size_t black = std::count(pixels.begin(), pixels.end(), RGB(0, 0, 0));
    EXPECT_LT(black * 2, pixels.size()) << "the popup is not drawn";
}

TEST_F(MenuWindowTest, LoopPassesTheQuitOnAndEnds) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    PostQuitMessage(3);
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(m->entries[1].rect));
    EXPECT_FALSE(m->looping);
    MSG msg{};
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) quit = msg.wParam == 3;
        else DispatchMessageW(&msg);   // an undispatched paint would come back for ever
    EXPECT_TRUE(quit);
    SendMessageW(bar, WM_ACTIVATEAPP, FALSE, 0);
}

TEST_F(MenuWindowTest, ClickOutsideClosesTheOpenPopupAndEndsTheLoop) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    // A press and release outside every entry, addressed to the owner: the loop
    // hands them to the bar, which closes the entry and ends the loop.
    PostMessageW(owner, WM_LBUTTONDOWN, 0, MAKELPARAM(590, 390));
    PostMessageW(owner, WM_LBUTTONUP, 0, MAKELPARAM(590, 390));
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(m->entries[0].rect));
    EXPECT_FALSE(m->looping);
    EXPECT_EQ(m->opened, 0);
}

TEST_F(MenuWindowTest, MenuDestroyedDuringItsLoopEndsTheLoop) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    PostMessageW(bar, WM_CLOSE, 0, 0);
    PostMessageW(owner, WM_LBUTTONDOWN, 0, MAKELPARAM(590, 390));
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(m->entries[0].rect));
    EXPECT_FALSE(IsWindow(bar));
    // The popup it had open is closed with it.
    ASSERT_NE(lastFilled, nullptr);
    HWND popup = lastFilled->window;
    EXPECT_SEQUENCE(heard(), kBarThenItsFirstPopup);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(MenuWindowTest, PopupDestroyedByOthersLeavesNoPointerInItsOpener) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    PostMessageW(bar, WM_CANCELMODE, 0, 0);
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(m->entries[0].rect));
    ASSERT_TRUE(IsWindow(m->entries[0].popupWindow));
    DestroyWindow(m->entries[0].popupWindow);
    EXPECT_EQ(m->entries[0].popupWindow, nullptr);
    EXPECT_EQ(m->entries[0].submenu, nullptr);
    // The pointer over the bar searches no freed popup.
    SendMessageW(bar, WM_MOUSEMOVE, 0, at(m->entries[1].rect));
    SendMessageW(bar, WM_ACTIVATEAPP, FALSE, 0);
}

TEST_F(MenuWindowTest, PopupShownAtAPointIsFilledRunAndClosed) {
    PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 0);
    showPopupMenu(owner, GetModuleHandleW(nullptr), 77, {200, 150});
    // showPopupMenu(77) ended by Escape: filled, nothing chosen.
    static const ExpectedMessage kFilledOnly[] = {
        {kMenuFillMessage, kSent | kWParam, 77, 0, "Popup"},
    };
    EXPECT_SEQUENCE(heard(), kFilledOnly);
    // Shown again, a release over its first entry, addressed to another window,
    // is handed to the popup by the loop and chooses the entry once.
    const SkinBitmap* frame = skinBitmap("popup");
    POINT over{200 + frame->left + 3, 150 + frame->top + 3};
    ScreenToClient(owner, &over);
    PostMessageW(owner, WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    showPopupMenu(owner, GetModuleHandleW(nullptr), 78, {200, 150});
    // showPopupMenu(78) with a release over entry 100: the popup is gone by the
    // time the owner gets the request, whose one reference is the message's.
    static const ExpectedMessage kFirstEntryChosen[] = {
        {kMenuFillMessage, kSent | kWParam, 78, 0, "Popup"},
        {kCommandMessage, kPosted | kWParam, 0, 0, "FICO 100, 1 held"},
    };
    EXPECT_SEQUENCE(heard(), kFirstEntryChosen);
}

// Opened by its key (as Alt+D opens the File menu), a bar's popup takes the keys
// with its first entry selected: Down and Up move round, Right and Left go along
// the bar (each menu opening with its first entry selected), Enter runs the entry.
TEST_F(MenuWindowTest, KeysMoveAlongTheBarsPopupsAndEnterRunsTheSelectedEntry) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN})
        PostMessageW(bar, WM_KEYDOWN, key, 0);
    ASSERT_TRUE(openEntryById(*m, 100));
    EXPECT_FALSE(m->looping);
    EXPECT_EQ(m->opened, 0) << "the chosen entry closes the menu";
    // The bar, the popup of 100, Right: that of 101, Left: that of 100 again, whose
    // second entry Enter runs.
    static const ExpectedMessage kWalked[] = {
        {kMenuFillMessage, kSent | kWParam, 0, 0, "Menu"},
        {kMenuFillMessage, kSent | kWParam, 100, 0, "Popup"},
        {kMenuFillMessage, kSent | kWParam, 101, 0, "Popup"},
        {kMenuFillMessage, kSent | kWParam, 100, 0, "Popup"},
        {kCommandMessage, kPosted | kWParam, 0, 0, "FICO 101, 1 held"},
    };
    EXPECT_SEQUENCE(heard(), kWalked);
}

TEST_F(MenuWindowTest, EscapeClosesTheBarsPopupAndEndsTheLoop) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    PostMessageW(bar, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(openEntryById(*m, 101));
    ASSERT_NE(lastFilled, m);
    HWND popup = lastFilled->window;
    EXPECT_FALSE(m->looping);
    EXPECT_EQ(m->opened, 0);
    EXPECT_EQ(m->entries[1].popupWindow, nullptr);
    static const ExpectedMessage kNothingChosen[] = {
        {kMenuFillMessage, kSent | kWParam, 0, 0, "Menu"},
        {kMenuFillMessage, kSent | kWParam, 101, 0, "Popup"},
    };
    EXPECT_SEQUENCE(heard(), kNothingChosen);
    EXPECT_FALSE(IsWindow(popup));
}

// Each entry's letter runs it; the characters never reach the window they were
// typed in; the letter is the one drawn underlined.
TEST_F(MenuWindowTest, TheLetterOfAnEntryRunsIt) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    // "Entry 0", "Entry 1", "Entry 2": E, then the digits.
    PostMessageW(owner, WM_CHAR, L'x', 0);
    PostMessageW(owner, WM_CHAR, L'2', 0);
    ASSERT_TRUE(openEntryById(*m, 100));
    static const ExpectedMessage kSecondChosen[] = {
        {kMenuFillMessage, kSent | kWParam, 0, 0, "Menu"},
        {kMenuFillMessage, kSent | kWParam, 100, 0, "Popup"},
        {WM_COMMAND, kPosted | kWParam, 102},
    };
    EXPECT_SEQUENCE(heard(), kSecondChosen);
    PostMessageW(owner, WM_CHAR, L'e', 0);
    ASSERT_TRUE(openEntryById(*m, 101));
    MenuWindow* popup = lastFilled;
    ASSERT_EQ(popup->count(), 3);
    EXPECT_EQ(popup->entries[0].mnemonic, 0);
    EXPECT_EQ(popup->entries[1].mnemonic, 6);
    EXPECT_EQ(popup->entries[2].mnemonic, 6);
    static const ExpectedMessage kFirstChosen[] = {
        {kMenuFillMessage, kSent | kWParam, 101, 0, "Popup"},
        {kCommandMessage, kPosted | kWParam, 0, 0, "FICO 100, 1 held"},
    };
    EXPECT_SEQUENCE(heard(), kFirstChosen);
    EXPECT_EQ(charactersHeard, 0);
}

// Right opens the popup of the selected entry (Enter does too); Left and Escape
// close only that one, and the keys go on in the popup that opened it.
TEST_F(MenuWindowTest, RightOpensAnEntrysPopupAndLeftOrEscapeClosesOnlyThatOne) {
    entryWithSubmenu = 1;
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    for (WPARAM key : {VK_DOWN, VK_RIGHT, VK_LEFT, VK_RETURN, VK_ESCAPE, VK_DOWN, VK_RETURN})
        PostMessageW(bar, WM_KEYDOWN, key, 0);
    ASSERT_TRUE(openEntryById(*m, 100));
    // Only the bar's popup asked the owner (a popup's own popups ask that popup); the
    // entry after the one with the popup ran.
    static const ExpectedMessage kThirdChosen[] = {
        {kMenuFillMessage, kSent | kWParam, 0, 0, "Menu"},
        {kMenuFillMessage, kSent | kWParam, 100, 0, "Popup"},
        {WM_COMMAND, kPosted | kWParam, 102},
    };
    EXPECT_SEQUENCE(heard(), kThirdChosen);
}

// A popup shown at a point (a tab's or a nick's) takes the keys too: Up from
// nothing selects the last entry.
TEST_F(MenuWindowTest, PopupShownAtAPointTakesTheKeys) {
    PostMessageW(owner, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
    showPopupMenu(owner, GetModuleHandleW(nullptr), 79, {200, 150});
    static const ExpectedMessage kSecondChosen[] = {
        {kMenuFillMessage, kSent | kWParam, 79, 0, "Popup"},
        {kCommandMessage, kPosted | kWParam, 0, 0, "FICO 101, 1 held"},
    };
    EXPECT_SEQUENCE(heard(), kSecondChosen);
    PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 0);
    showPopupMenu(owner, GetModuleHandleW(nullptr), 80, {200, 150});
    static const ExpectedMessage kFilledOnly[] = {
        {kMenuFillMessage, kSent | kWParam, 80, 0, "Popup"},
    };
    EXPECT_SEQUENCE(heard(), kFilledOnly);
}

// The client of a window as WM_PRINTCLIENT draws it onto black, pixel by pixel.
std::vector<uint32_t> printed(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SelectObject(dc, old);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(client.bottom), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// Pixels of exactly this colour inside the rectangle of a printed window.
int pixelsOf(HWND window, const RECT& area, COLORREF color) {
    RECT client{};
    GetClientRect(window, &client);
    const std::vector<uint32_t> pixels = printed(window);
    const uint32_t wanted = (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
    int n = 0;
    for (int y = std::max(area.top, 0L); y < std::min(area.bottom, client.bottom); ++y)
        for (int x = std::max(area.left, 0L); x < std::min(area.right, client.right); ++x)
            n += (pixels[static_cast<size_t>(y) * static_cast<size_t>(client.right) + static_cast<size_t>(x)] & 0xFFFFFF) == wanted;
    return n;
}

TEST_F(MenuWindowTest, EntryTextTakesTheColourOfItsState) {
    HWND bar = makeBar(600);
    MenuWindow* m = menuWindowOf(bar);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
    const COLORREF green = RGB(0, 255, 0);
    config().at("skin.MenuItem.state.1.text").setValue("#00FF00");
    config().at("skin.MenuItem.state.0.text").setValue("#00FF00");
    EXPECT_GT(pixelsOf(bar, m->entries[0].rect, green), 0);
    // Hovered, with the hovered colour absent: black.
    config().removeTop("skin.MenuItem.state.1.text");
    SendMessageW(bar, WM_MOUSEMOVE, 0, at(m->entries[0].rect));
    ASSERT_TRUE(m->entries[0].flags & kEntryHovered);
    EXPECT_EQ(pixelsOf(bar, m->entries[0].rect, green), 0);
    EXPECT_GT(pixelsOf(bar, m->entries[0].rect, RGB(0, 0, 0)), 0);
    EXPECT_GT(pixelsOf(bar, m->entries[1].rect, green), 0);
    ReleaseCapture();
}

class TabBarTest : public MenuWindowTest {
protected:
    void SetUp() override {
        MenuWindowTest::SetUp();
        bar = createTabBar(owner, GetModuleHandleW(nullptr));
        ASSERT_NE(bar, nullptr);
        tabs = menuWindowOf(bar);
        ASSERT_EQ(tabs->count(), 0);
        addTab(tabs, 5000, "Статус", 0);
        addTab(tabs, 5001, "#selk", 1);
        addTab(tabs, 5002, "peer", 2);
        SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 128));
        recorder.clear();
    }
    HWND bar = nullptr;
    MenuWindow* tabs = nullptr;
};

TEST_F(TabBarTest, TabsCarryTheirWindowAndAreSelectedAndMarkedById) {
    EXPECT_EQ(tabs->kindName, "Tab");
    EXPECT_EQ(tabs->kind, kTabBarKind);
    const MenuEntry& channel = tabs->entries[1];
    EXPECT_EQ(channel.flags, 9u);
    EXPECT_EQ(channel.iconIndex, 17);
    ASSERT_NE(channel.command, nullptr);
    EXPECT_EQ(channel.command->codeText(), "CHSW");
    EXPECT_EQ(channel.command->number(), 5001);

    EXPECT_EQ(selectedEntryId(tabs), 0);
    selectMenuEntry(tabs, 5001);
    EXPECT_EQ(selectedEntryId(tabs), 5001);
    selectMenuEntry(tabs, 4999);
    EXPECT_EQ(selectedEntryId(tabs), 0);
    setEntryMark(tabs, 5002, 1);
    EXPECT_EQ(entryMark(tabs, 5002), 1);
    EXPECT_EQ(entryMark(tabs, 5001), 0);
    EXPECT_EQ(entryMark(tabs, 7), 0);
    // The mark wins over being current.
    selectMenuEntry(tabs, 5002);
    EXPECT_EQ(menuEntryState(tabs->entries[2].flags, true, true), 10);
    UpdateWindow(bar);

    removeMenuEntry(tabs, 4999);
    EXPECT_EQ(tabs->count(), 3);
    removeMenuEntry(tabs, 5001);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->entries[1].id, 5002);
    EXPECT_EQ(tabs->entries[1].rect.left, tabs->entries[0].rect.right + 0);
}

TEST_F(TabBarTest, PressOnOneTabAndReleaseOnAnotherSwitchesToTheSecond) {
    PostMessageW(bar, WM_LBUTTONUP, 0, at(tabs->entries[2].rect));
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(tabs->entries[0].rect));
    EXPECT_FALSE(tabs->looping);
    EXPECT_EQ(tabs->opened, 0);
    // Pressed on the status tab, released on the third: the switch to window 5002.
    static const ExpectedMessage kSwitchToThird[] = {
        {kCommandMessage, kPosted | kWParam, 0, 0, "CHSW 5002, 2 held"},
    };
    EXPECT_SEQUENCE(heard(), kSwitchToThird);

    // Released outside every tab: nothing is chosen, the pressed tab closes.
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(590, 120));
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(tabs->entries[1].rect));
    EXPECT_FALSE(tabs->looping);
    EXPECT_EQ(tabs->opened, 0);
    EXPECT_SEQUENCE(heard(), test::kNoMessages);
}

TEST_F(TabBarTest, RightClickOpensTheWindowsMenuWithItsIdAndLeftClickDoesNot) {
    PostMessageW(bar, WM_CANCELMODE, 0, 0);
    SendMessageW(bar, WM_RBUTTONDOWN, 0, at(tabs->entries[1].rect));
    // A right click on the tab of window 5001: its window menu asks for entries.
    static const ExpectedMessage kWindowMenuFilled[] = {
        {kMenuFillMessage, kSent | kWParam, 5001, 0, "Popup"},
    };
    EXPECT_SEQUENCE(recorder.take(owner), kWindowMenuFilled);
    HWND popup = tabs->entries[1].popupWindow;
    EXPECT_TRUE(IsWindow(popup));
    SendMessageW(bar, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(tabs->entries[1].popupWindow, nullptr);
    recorder.clear();
    PostMessageW(bar, WM_CANCELMODE, 0, 0);
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(tabs->entries[1].rect));
    EXPECT_SEQUENCE(recorder.take(owner), test::kNoMessages);
    EXPECT_EQ(tabs->entries[1].popupWindow, nullptr);
    SendMessageW(bar, WM_ACTIVATEAPP, FALSE, 0);
}

TEST_F(TabBarTest, TabsThatDoNotFitWrapIntoAnotherRow) {
    RECT r{};
    GetWindowRect(bar, &r);
    const int oneRow = r.bottom - r.top;
    const int width = tabs->entries[1].rect.right + 2;
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, 128));
    EXPECT_GT(tabs->entries[2].rect.top, tabs->entries[1].rect.top);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.bottom - r.top, oneRow + (tabs->entries[2].rect.top - tabs->entries[1].rect.top));
}

// The wheel over a bar of more rows than it shows brings the other rows in, one a
// notch (half notches add up), no further than the first and last rows; a click
// on a tab brought in switches to its window, and the rows stay where the wheel
// left them while tabs come, until a switch shows the selected tab's row.
TEST_F(TabBarTest, TheWheelBringsInTheRowsNotShownAndAClickThereSwitches) {
    for (int i = 0; i < 57; ++i) addTab(tabs, static_cast<uint16_t>(5003 + i), "nick" + std::to_string(i * 7), 2);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 128));
    selectMenuEntry(tabs, 5000);
    RECT client{};
    GetClientRect(bar, &client);
    const int firstTop = tabs->entries[0].rect.top;
    int secondRow = 0;
    while (tabs->entries[static_cast<size_t>(secondRow)].rect.top == firstTop) ++secondRow;
    const int step = tabs->entries[static_cast<size_t>(secondRow)].rect.top - firstTop;
    ASSERT_GE(tabs->entries.back().rect.top, client.bottom);
    const auto wheel = [&](int delta) {
        SendMessageW(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))),
                     MAKELPARAM(10, 10));
    };

    wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(tabs->entries[0].rect.top, firstTop);
    wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(tabs->entries[0].rect.top, firstTop - step);
    EXPECT_EQ(tabs->entries[static_cast<size_t>(secondRow)].rect.top, firstTop);
    wheel(-WHEEL_DELTA * 100);
    EXPECT_LE(tabs->entries.back().rect.bottom, client.bottom);
    EXPECT_GT(tabs->entries.back().rect.bottom + step, client.bottom);

    // A click on the last tab, shown now.
    recorder.clear();
    PostMessageW(bar, WM_LBUTTONUP, 0, at(tabs->entries.back().rect));
    SendMessageW(bar, WM_LBUTTONDOWN, 0, at(tabs->entries.back().rect));
    static const ExpectedMessage kSwitchToLast[] = {
        {kCommandMessage, kPosted | kWParam, 0, 0, "CHSW 5059, 2 held"},
    };
    EXPECT_SEQUENCE(heard(), kSwitchToLast);

    // A new tab and a layout leave the rows where they were; the switch to the
    // selected window's tab brings its row back.
    const LONG lastTop = tabs->entries.back().rect.top;
    addTab(tabs, 5060, "late", 2);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 128));
    EXPECT_EQ(tabs->entries[tabs->entries.size() - 2].rect.top, lastTop);
    selectMenuEntry(tabs, 5000);
    EXPECT_EQ(tabs->entries[0].rect.top, firstTop);

    wheel(WHEEL_DELTA);
    EXPECT_EQ(tabs->entries[0].rect.top, firstTop);
}


// Tabs kept as drawn (those of the rows not shown drawn ahead while idle) are
// copied when their row comes into view: what is copied must be what drawing the
// bar afresh gives, after the tabs changed out of view.
TEST_F(TabBarTest, KeptTabsShowWhatDrawingTheBarAfreshShows) {
    for (int i = 0; i < 57; ++i) addTab(tabs, static_cast<uint16_t>(5003 + i), "nick" + std::to_string(i * 7), 2);
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 128));
    ASSERT_GT(tabs->entries.back().rect.top, tabs->entries[0].rect.top);
    RECT client{};
    GetClientRect(bar, &client);
    ASSERT_GE(tabs->entries.back().rect.top, client.bottom);   // the last row is not shown

    struct Step {
        const char* what;
        void (*change)(MenuWindow*);
    };
    static const Step kSteps[] = {
        {"the last tab selected", [](MenuWindow* t) { selectMenuEntry(t, 5059); }},
        {"a tab of the first row marked out of view, then selected",
         [](MenuWindow* t) {
             setEntryMark(t, 5001, 1);
             selectMenuEntry(t, 5000);
         }},
        {"the selected tab marked", [](MenuWindow* t) { setEntryMark(t, 5000, 1); }},
        {"a tab of the last row selected after the tabs before it moved along",
         [](MenuWindow* t) {
             removeMenuEntry(t, 5002);
             selectMenuEntry(t, 5058);
         }},
        {"the first row shown again with the first tab unmarked",
         [](MenuWindow* t) {
             setEntryMark(t, 5000, 0);
             selectMenuEntry(t, 5001);
         }},
    };
    selectMenuEntry(tabs, 5000);
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        for (int fills = 0; fills < 1000 && fillTabCache(*tabs, 8); ++fills) {
        }
        printed(bar);   // the shown tabs kept too
        step.change(tabs);
        const std::vector<uint32_t> kept = printed(bar);
        freeTabCache(*tabs);
        EXPECT_TRUE(kept == printed(bar));
    }
}

}  // namespace
}  // namespace selk
