// The skinned list box, the chat panes and the input line, driven in process by
// window messages as the main window and the chat windows drive them.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/nick_collation.h"
#include "config/config_node.h"
#include "irc/commands/command_request.h"
#include "message_sequence.h"
#include "platform/window_messages.h"
#include "portable_ui/input/input_history.h"
#include "ui/chrome/dialog_frame.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/input_line.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_view_win32.h"
#include "ui/controls/skinned_button.h"
#include "ui/controls/skinned_static.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kLParam;
using test::kSent;
using test::kWParam;

// The parent answers as the main window does: no brush of its own for the list
// (it keeps the skin's), and the command requests it is sent are released.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORLISTBOX: return 0;
    case kCommandMessage: reinterpret_cast<CommandRequest*>(lParam)->Release(); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadLibraryW(L"RICHED20.DLL");
        ASSERT_TRUE(installControlClasses(GetModuleHandleW(nullptr)));
        WNDCLASSW wc{};
        wc.lpfnWndProc = parentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SelkTestParent";
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() { restoreControlClasses(); }
    void SetUp() override {
        // Hidden: the display of the tests has no window manager to answer the
        // placement of a shown top-level window.
        parent = CreateWindowExW(0, L"SelkTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 500,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        recorder.watch(parent);
    }
    void TearDown() override {
        DestroyWindow(parent);
        config().removeTop("options");
    }

    HWND makeList(int id = 7, int height = 13 * 4) {
        HWND list = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 160,
                                    height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                    GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(list, nullptr);
        return list;
    }

    HWND parent = nullptr;
    // What the parent hears from its controls.
    test::MessageRecorder recorder{{WM_COMMAND, WM_NOTIFY, kCommandMessage}};
};

LONG_PTR classProcedureOf(const wchar_t* className) {
    HWND probe = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    LONG_PTR procedure = GetClassLongPtrW(probe, GCLP_WNDPROC);
    DestroyWindow(probe);
    return procedure;
}

TEST_F(ControlsTest, EveryControlAndDialogMadeAfterInstallingIsSkinned) {
    EXPECT_EQ(classProcedureOf(L"listbox"), reinterpret_cast<LONG_PTR>(&skinnedListProc));
    EXPECT_EQ(classProcedureOf(L"button"), reinterpret_cast<LONG_PTR>(&skinnedButtonProc));
    EXPECT_EQ(classProcedureOf(L"static"), reinterpret_cast<LONG_PTR>(&skinnedStaticProc));
    EXPECT_EQ(classProcedureOf(L"#32770"), reinterpret_cast<LONG_PTR>(&dialogFrameProc));
    HWND input = createInputLine(parent, GetModuleHandleW(nullptr));
    ASSERT_NE(input, nullptr);
    wchar_t name[16] = {};
    GetClassNameW(input, name, 16);
    EXPECT_STREQ(name, L"WCEDIT");
}

LRESULT add(HWND list, const char* text) {
    return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

std::string textAt(HWND list, int index) {
    char buffer[256] = {};
    if (SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)) < 0) return "-";
    return buffer;
}

TEST_F(ControlsTest, ListBoxSortsByTheNickCollationAndAnswersTheListMessages) {
    HWND list = makeList();
    for (const char* name : {"bob", "@Zed", "+amy", "Carl"}) add(list, name);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
    const char* order[] = {"@Zed", "+amy", "bob", "Carl"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(textAt(list, i), order[i]);
    // Filled from empty, selection and caret stay one past the last entry.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 4);

    // Cyrillic: the whole UTF-8 text, longer in bytes than in characters.
    LRESULT at = add(list, "Жора");
    EXPECT_EQ(textAt(list, static_cast<int>(at)), "Жора");
    char buffer[64];
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, at, reinterpret_cast<LPARAM>(buffer)), 8);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, at, 0), 4);

    EXPECT_EQ(SendMessageW(list, LB_SETITEMDATA, 1, 77), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 9, 0), LB_ERR);
    SendMessageW(list, WM_SETFONT, 0, 0);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0), 0x81);

    // Emptied the way the nick list does it: both marks end at -1.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    while (SendMessageW(list, LB_DELETESTRING, 0, 0) > 0) {}
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessageW(list, LB_GETCARETINDEX, 0, 0), -1);
}

TEST_F(ControlsTest, ListBoxRefusesThe1024thEntry) {
    HWND list = makeList();
    for (int i = 0; i < 1023; ++i) ASSERT_GE(add(list, ("n" + std::to_string(i)).c_str()), 0);
    EXPECT_EQ(add(list, "one too many"), LB_ERRSPACE);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1023);
    // A full list keeps scrolled to its end, the caret one past the last row.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1023 - 4 + 1);
}

TEST_F(ControlsTest, ListBoxKeysAndClicksSelectAndNotifyTheParent) {
    HWND list = makeList(7);
    for (const char* name : {"a", "b", "c"}) add(list, name);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    recorder.clear();
    SendMessageW(list, WM_KEYDOWN, VK_UP, 0);   // wraps to the last
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);   // wraps to the first
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 13 + 3));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    SendMessageW(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 3));
    SendMessageW(list, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 26 + 3));
    EXPECT_EQ(textAt(list, static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0))), "c");
    // Below the last entry a click only takes the focus.
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 45));
    EXPECT_EQ(GetFocus(), list);

    // Up, Down, a press on row 1, a double click on row 0, a right click on row 2,
    // a press below the rows: each told to the parent while it happens.
    const auto from = reinterpret_cast<LPARAM>(list);
    const ExpectedMessage kNotified[] = {
        {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(7, LBN_SELCHANGE), from},
        {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(7, LBN_SELCHANGE), from},
        {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(7, LBN_SELCHANGE), from},
        {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(7, LBN_DBLCLK), from},
        {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(7, LBN_SELCHANGE), from},
        {WM_NOTIFY, kSent | kWParam, 7, 0, "code " + std::to_string(kListRightClick)},
    };
    EXPECT_SEQUENCE(recorder.take(parent), kNotified);
}

TEST_F(ControlsTest, ListBoxScrollsWithItsOwnBar) {
    HWND list = makeList(7, 13 * 4);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    for (int i = 0; i < 10; ++i) add(list, ("n" + std::to_string(i)).c_str());
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 10; ++i) add(list, ("n" + std::to_string(i)).c_str());
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 6);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 4);
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 6);
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 6);
    SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    UpdateWindow(list);
}

TEST_F(ControlsTest, ListBoxPaintsTheSelectionInTheHighlightColoursAndTheRestInTheListColours) {
    config().at("skin.listbox.color.background").setValue("#204060");
    config().at("skin.pwnd.color.highlight").setValue("#C08000");
    fillSkinColors();
    HWND list = makeList(7, 13 * 4);
    for (const char* name : {"a", "b"}) add(list, name);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 52);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_EQ(GetPixel(dc, 100, 6), RGB(0x20, 0x40, 0x60));        // row 0
    EXPECT_EQ(GetPixel(dc, 100, 13 + 6), RGB(0xC0, 0x80, 0x00));   // row 1, selected
    EXPECT_EQ(GetPixel(dc, 100, 45), RGB(0x20, 0x40, 0x60));       // below the rows
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    config().removeTop("skin");
    fillSkinColors();
}

TEST_F(ControlsTest, ListViewOfAChatWindow) {
    auto view = createListViewWin32(parent, GetModuleHandleW(nullptr), {352, true, 1});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(view->window(), GWLP_USERDATA), 1);
    view->addString("carol");
    view->addString("@alice");
    EXPECT_EQ(view->count(), 2);
    EXPECT_EQ(view->text(0), "@alice");
    EXPECT_EQ(view->text(5), "");
    // A row a server sent with characters the display drops (above U+FFFF) and an
    // overlong form: the length answered still holds the whole UTF-8 text.
    const std::string odd = "#\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x80\x80\x80x";
    view->addString(odd);
    EXPECT_EQ(view->text(2), odd);
    EXPECT_GE(SendMessageW(view->window(), LB_GETTEXTLEN, 2, 0) * 3 + 1, static_cast<LRESULT>(odd.size() + 1));
    EXPECT_EQ(view->setCurrentSelection(1), 1);
    view->move({10, 20, 130, 220});
    RECT r{};
    GetWindowRect(view->window(), &r);
    EXPECT_EQ(r.right - r.left, 120);
    HWND window = view->window();
    view.reset();
    EXPECT_FALSE(IsWindow(window));
}

// A chat window's rows change with the list's redraw off: its scroll bar and
// painting come once, when the program turns to its next message, or before the
// list handles anything that reads or draws it; a hidden list stays hidden.
TEST_F(ControlsTest, AChatListChangesWithItsRedrawOffUntilTheNextMessage) {
    auto view = createListViewWin32(parent, GetModuleHandleW(nullptr), {352, true, 1});
    ASSERT_NE(view, nullptr);
    HWND window = view->window();
    view->move({0, 0, 120, 13 * 4});
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    auto barMaximum = [&] {
        info.nMax = -1;
        return GetScrollInfo(window, SB_VERT, &info) ? info.nMax : -1;
    };
    for (int i = 0; i < 10; ++i) view->insertString(-1, "n" + std::to_string(i));
    view->insertString(2, "joe");
    EXPECT_NE(barMaximum(), 7) << "the bar waits while the rows change";
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(barMaximum(), 7) << "the posted flush brings the bar in line";
    EXPECT_FALSE(IsWindowVisible(window));
    view->deleteString(0);
    view->insertString(0, "@op");
    // Reading the rows brings the redraw back on first.
    EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 11);
    EXPECT_EQ(textAt(window, 0), "@op");
    EXPECT_EQ(textAt(window, 3), "n2");
    EXPECT_EQ(barMaximum(), 7);
    EXPECT_FALSE(IsWindowVisible(window));
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Many rows in one turn, in no order, go into the box's rows directly: after the
// turn the system's own messages see them sorted, and a click selects the row under
// it. A list whose window went answers as an empty one.
TEST_F(ControlsTest, AChatListFilledInOneTurnIsSortedAndSelectable) {
    auto view = createListViewWin32(parent, GetModuleHandleW(nullptr), {352, true, 1});
    ASSERT_NE(view, nullptr);
    HWND window = view->window();
    view->move({0, 0, 120, 13 * 10});
    // As a fresh nick list starts: nothing selected, so it shows its rows from the top.
    view->resetContent();
    for (int i = 0; i < 900; ++i) {
        const int n = i * 7919 % 900;
        view->insertString(-1, std::string(n % 13 == 0 ? "@" : n % 5 == 0 ? "+" : "") + "m" + std::to_string(n));
    }
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    ASSERT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 900);
    for (int i = 1; i < 900; ++i) ASSERT_LE(compareCollated(textAt(window, i - 1), textAt(window, i)), 0) << i;
    EXPECT_EQ(textAt(window, 0).front(), '@');
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 13 * 3 + 2));
    EXPECT_EQ(SendMessageW(window, LB_GETCURSEL, 0, 0), 3);
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(info.nMax, 900 - (client.bottom - client.top) / 13) << "the bar came in line with every row";
    DestroyWindow(window);
    EXPECT_EQ(view->count(), 0);
    EXPECT_EQ(view->text(0), "");
}

// An away member's row: its text in the colour halfway to the background, and only
// that row repainted when the mark comes or goes.
TEST_F(ControlsTest, ADimmedRowIsDrawnInTheDimmedTextColourAndRepaintedAlone) {
    config().at("skin.listbox.color.text").setValue("#F0E0D0");
    config().at("skin.listbox.color.background").setValue("#102030");
    fillSkinColors();
    auto view = createListViewWin32(parent, GetModuleHandleW(nullptr), {352, true, 1});
    ASSERT_NE(view, nullptr);
    HWND window = view->window();
    view->move({0, 0, 120, 13 * 4});
    // Shown, so that the list has an update region to look at.
    ShowWindow(parent, SW_SHOWNA);
    view->show(SW_SHOWNA);
    for (const char* name : {"alice", "bob", "carol"}) view->addString(name);
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    ValidateRect(window, nullptr);
    EXPECT_TRUE(view->setRowDimmed(1, true));
    EXPECT_FALSE(view->setRowDimmed(3, true));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.top, 13);
    EXPECT_EQ(update.bottom, 26);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 52);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto pixelsInRow = [&](int row, COLORREF colour) {
        int n = 0;
        for (int y = row * 13; y < row * 13 + 13; ++y)
            for (int x = 0; x < 120; ++x) n += GetPixel(dc, x, y) == colour;
        return n;
    };
    const COLORREF text = RGB(0xF0, 0xE0, 0xD0), dimmed = RGB(0x80, 0x80, 0x80);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_EQ(pixelsInRow(1, text), 0);
    EXPECT_GT(pixelsInRow(1, dimmed), 0);
    EXPECT_GT(pixelsInRow(2, text), 0);
    EXPECT_EQ(pixelsInRow(2, dimmed), 0);
    // Back: drawn as the others again.
    EXPECT_TRUE(view->setRowDimmed(1, false));
    EXPECT_FALSE(view->rowDimmed(1));
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_GT(pixelsInRow(1, text), 0);
    EXPECT_EQ(pixelsInRow(1, dimmed), 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    config().removeTop("skin");
    fillSkinColors();
}

std::vector<std::string> executed;

class InputLineTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        executed.clear();
        inputHistory() = InputHistory();
        setInputLineHost({[](std::string_view line) { executed.emplace_back(line); }, [] { return 5003; }});
        input = createInputLine(parent, GetModuleHandleW(nullptr));
        ASSERT_NE(input, nullptr);
        recorder.clear();
    }
    void TearDown() override {
        setInputLineHost({});
        ControlsTest::TearDown();
    }
    void type(const wchar_t* text) {
        SetWindowTextW(input, text);
        SendMessageW(input, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    }
    std::wstring field() {
        wchar_t text[1024] = {};
        GetWindowTextW(input, text, 1024);
        return text;
    }
    void key(WPARAM vk, bool control = false, bool shift = false) {
        BYTE state[256] = {};
        if (control) state[VK_CONTROL] = 0x80;
        if (shift) state[VK_SHIFT] = 0x80;
        SetKeyboardState(state);
        SendMessageW(input, WM_KEYDOWN, vk, 0);
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
    HWND input = nullptr;
};

TEST_F(InputLineTest, EnterSendsTheLineAndUpRecallsIt) {
    type(L"hello Мир");
    key(VK_RETURN);
    type(L"   ");
    key(VK_RETURN);
    type(L"");
    key(VK_RETURN);
    type(L"\t\x01");
    key(VK_RETURN);
    EXPECT_EQ(executed, (std::vector<std::string>{"hello Мир", "   "}));
    EXPECT_EQ(field(), L"");
    key(VK_UP);
    EXPECT_EQ(field(), L"   ");
    key(VK_UP);
    EXPECT_EQ(field(), L"hello Мир");
    key(VK_UP);
    EXPECT_EQ(field(), L"hello Мир");
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(field(), L"");
}

TEST_F(InputLineTest, ChordsAskTheParentForWindowCommands) {
    key(VK_TAB, true, false);
    key(VK_F6, true, true);
    key(VK_F4, true);
    key(VK_TAB);
    key(VK_F4);
    // Ctrl+Tab, Ctrl+Shift+F6, Ctrl+F4, then Tab and F4 alone: the chords ask for
    // the next window, the previous one and closing the current one (5003).
    const ExpectedMessage kWindowCommands[] = {
        {kCommandMessage, kSent | kWParam, 0, 0, "WINE 0"},
        {kCommandMessage, kSent | kWParam, 0, 0, "WIPR 0"},
        {kCommandMessage, kSent | kWParam, 0, 0, "CHCL 5003"},
    };
    EXPECT_SEQUENCE(recorder.take(parent), kWindowCommands);
}

// Tab completion: the input line asks its host for the names and completes the
// word before the caret; each row types a text, presses keys and reads the field.
class CompletionTest : public InputLineTest {
protected:
    void SetUp() override {
        InputLineTest::SetUp();
        config().at("options.completionsuffix").setValue(": ");
        setInputLineHost({[](std::string_view line) { executed.emplace_back(line); }, [] { return 5003; },
                          [](CompletionKind kind) -> std::vector<std::string> {
                              switch (kind) {
                              case CompletionKind::nick:
                                  return {"Alice", "alex", "Борис", "борода", "[away]^", "Ёжик", "Zed"};
                              case CompletionKind::channel: return {"#selk", "#Sel", "#other"};
                              case CompletionKind::command: return {"!charset", "join", "part"};
                              }
                              return {};
                          }});
    }
};

// A key of a row: Tab, Shift+Tab, or another key sent as it is.
struct Press {
    WPARAM key;
    bool shift = false;
};
constexpr Press kTab{VK_TAB}, kBackTab{VK_TAB, true};

TEST_F(CompletionTest, TabCompletesTheWordBeforeTheCaret) {
    const struct {
        const char* description;
        const wchar_t* typed;
        std::vector<Press> keys;
        const wchar_t* field;
    } cases[] = {
        {"start of the line: the nick and the suffix", L"al", {kTab}, L"Alice: "},
        {"the letter case of what was typed does not matter", L"ALI", {kTab}, L"Alice: "},
        {"Tab again: the next match", L"al", {kTab, kTab}, L"alex: "},
        {"past the last match: the first again", L"al", {kTab, kTab, kTab}, L"Alice: "},
        {"Shift+Tab goes back", L"al", {kTab, kTab, kBackTab}, L"Alice: "},
        {"Shift+Tab first: the last match", L"al", {kBackTab}, L"alex: "},
        {"in the middle of the line: a space", L"hi al", {kTab}, L"hi Alice "},
        {"Cyrillic capitals match small letters", L"БОР", {kTab}, L"Борис: "},
        {"Cyrillic, cycling", L"бор", {kTab, kTab}, L"борода: "},
        {"Ё as ё", L"ёж", {kTab}, L"Ёжик: "},
        {"brackets, backslash and caret by the IRC mapping", L"{AW", {kTab}, L"[away]^: "},
        {"no match changes nothing", L"xyz", {kTab}, L"xyz"},
        {"no word changes nothing", L"al ", {kTab}, L"al "},
        {"another key takes the completion", L"al", {kTab, {VK_END}, kTab}, L"Alice: "},
        {"Shift on its own does not", L"al", {kTab, {VK_SHIFT}, kTab}, L"alex: "},
        {"a channel", L"join #se", {kTab, kTab}, L"join #Sel "},
        {"a command after the slash", L"/jo", {kTab}, L"/join "},
        {"the client's own command", L"/!CH", {kTab}, L"/!charset "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        type(c.typed);
        for (const Press& press : c.keys) key(press.key, false, press.shift);
        EXPECT_EQ(field(), c.field);
        // Typing goes on after the completion, at the caret.
        SendMessageW(input, WM_CHAR, L'!', 1);
        EXPECT_EQ(field(), std::wstring(c.field) + L"!");
    }
    // Completed and sent: the line as typed, with the nick.
    type(L"al");
    key(VK_TAB);
    SendMessageW(input, WM_CHAR, L'h', 1);
    SendMessageW(input, WM_CHAR, L'i', 1);
    key(VK_RETURN);
    EXPECT_EQ(executed, (std::vector<std::string>{"Alice: hi"}));
    EXPECT_TRUE(recorder.take(parent).empty());   // plain Tab asks the parent for nothing
}

TEST_F(CompletionTest, TheWordBeforeTheCaretInAMultiLineField) {
    config().at("options.inputlines").setValue("3");
    input = applyInputLineSettings(input);
    SetWindowTextW(input, L"x\ral tail");
    SendMessageW(input, EM_SETSEL, 4, 4);   // after "al": a line break counts one
    key(VK_TAB);
    EXPECT_EQ(field(), L"x\r\nAlice tail");
}

void putClipboard(const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

TEST_F(InputLineTest, ATypedMarkWithoutALetterOfItsScriptGetsItsCarrier) {
    struct {
        const wchar_t* before;
        wchar_t mark;
        const wchar_t* after;
    } cases[] = {
        {L"a", 0x064E, L"a\u0640\u064E"},
        {L"", 0x05B0, L"\u05F3\u05B0"},
        {L"\u0628", 0x064E, L"\u0628\u064E"},
        {L"x", L'y', L"xy"},
    };
    for (const auto& c : cases) {
        type(c.before);
        SendMessageW(input, WM_CHAR, c.mark, 1);
        EXPECT_EQ(field(), c.after) << static_cast<int>(c.mark);
    }
}

TEST_F(InputLineTest, PasteSendsEveryFinishedLineAndKeepsTheLast) {
    type(L"x");
    putClipboard(L"one\r\ntwo\r\n");
    SendMessageW(input, WM_PASTE, 0, 0);
    EXPECT_EQ(executed, (std::vector<std::string>{"xone"}));
    EXPECT_EQ(field(), L"two");

    // Ctrl+V and Shift+Insert paste the same way.
    putClipboard(L"three\r\nfour");
    key('V', true);
    putClipboard(L"\r\nfive\n");
    key(VK_INSERT, false, true);
    // Control characters at both ends of a block are dropped: five joins four.
    EXPECT_EQ(executed, (std::vector<std::string>{"xone", "twothree"}));
    EXPECT_EQ(field(), L"fourfive");

    std::wstring block;
    for (int i = 0; i < 10000; ++i) block += L"l\r\n";
    type(L"");
    putClipboard(block.c_str());
    SendMessageW(input, WM_PASTE, 0, 0);
    EXPECT_EQ(executed.size(), 2u + 9999u);
    EXPECT_EQ(field(), L"l");
}

TEST_F(InputLineTest, SettingsClampTheLinesAndRecreateTheWindowWithItsText) {
    config().at("options.inputlines").setValue("9");
    type(L"kept");
    HWND multi = applyInputLineSettings(input);
    EXPECT_EQ(config().value("options.inputlines"), "6");
    ASSERT_NE(multi, input);
    EXPECT_FALSE(IsWindow(input));
    input = multi;
    EXPECT_TRUE(GetWindowLongPtrW(input, GWL_STYLE) & ES_MULTILINE);
    EXPECT_EQ(field(), L"kept");
    RECT r{};
    GetWindowRect(input, &r);
    EXPECT_EQ(r.bottom - r.top, 6 * 16);
    // Several lines: plain Up moves the caret, Ctrl+Up browses; Enter joins the lines.
    SetWindowTextW(input, L"a\rb");
    key(VK_UP);
    EXPECT_EQ(field(), L"a\r\nb");
    key(VK_RETURN);
    EXPECT_EQ(executed, (std::vector<std::string>{"ab"}));
    key(VK_UP, true);
    EXPECT_EQ(field(), L"ab");

    config().at("options.inputlines").setValue("-2");
    HWND single = applyInputLineSettings(input);
    EXPECT_EQ(config().value("options.inputlines"), "1");
    EXPECT_NE(single, input);
    EXPECT_FALSE(GetWindowLongPtrW(single, GWL_STYLE) & ES_MULTILINE);
    input = single;
    EXPECT_EQ(applyInputLineSettings(input), input);
    EXPECT_EQ(SendMessageW(input, EM_GETLIMITTEXT, 0, 0), 768);
}

}  // namespace
}  // namespace selk
