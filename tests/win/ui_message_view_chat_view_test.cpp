// The chat windows' message view, driven in process by window messages over a
// message store, as a chat window and the user drive it.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "beside_program.h"
#include "chat/chat_window.h"
#include "chat/formatting_codes.h"
#include "chat/message_store.h"
#include "config/config_node.h"
#include "skin/color_contrast.h"
#include "skin/skin_color.h"
#include "skin/theme_loading.h"
#include "text/string_table.h"
#include "text/utf8.h"
#include "ui/skin/skin_resources_win32.h"
#include "ui/controls/message_view/chat_view.h"

namespace selk {
namespace {

constexpr CalendarTime kNoon{2024, 5, 17, 5, 12, 0, 0, 0};
constexpr COLORREF kBackground = RGB(255, 255, 255);

class ChatViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SelkViewTestParent";
        RegisterClassW(&wc);
    }
    void SetUp() override {
        parent = CreateWindowExW(0, L"SelkViewTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        makeView();
    }
    void TearDown() override {
        view.reset();
        DestroyWindow(parent);
        config().removeTop("options");
        config().removeTop("skin");
        releaseKeys();
    }
    void makeView(int width = 400, int height = 200) {
        view = createChatView(parent, GetModuleHandleW(nullptr), {true, 3, &store},
                              [this](std::string_view address) { opened.emplace_back(address); });
        ASSERT_NE(view, nullptr);
        view->setBackground(kBackground);
        view->move({0, 0, width, height});
    }
    // As a chat window prints: into the store, then the view is told.
    void print(std::u16string_view text, int kind = kMessageNormal, std::span<const StyleChange> styles = {}) {
        store.append(text, kNoon, kind, styles);
        view->linesAdded();
        view->flush();
    }
    HWND window() const { return view->window(); }
    std::wstring text() const {
        std::wstring all(static_cast<size_t>(SendMessageW(window(), WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
        all.resize(static_cast<size_t>(
            SendMessageW(window(), WM_GETTEXT, all.size(), reinterpret_cast<LPARAM>(all.data()))));
        return all;
    }
    // The client point of the first occurrence of text (a few pixels into the
    // character), or nothing when it is not in sight.
    std::optional<POINT> pointOf(const std::wstring& what, size_t skip = 0) const {
        const size_t at = text().find(what);
        if (at == std::wstring::npos) return std::nullopt;
        const LRESULT packed = SendMessageW(window(), EM_POSFROMCHAR, at + skip, 0);
        if (packed == -1) return std::nullopt;
        return POINT{static_cast<SHORT>(LOWORD(packed)) + 2, static_cast<SHORT>(HIWORD(packed)) + 4};
    }
    int scrollPosition() const {
        SCROLLINFO info{sizeof info, SIF_ALL};
        GetScrollInfo(window(), SB_VERT, &info);
        return info.nPos;
    }
    void click(POINT at, bool shift = false) {
        const WPARAM keys = MK_LBUTTON | (shift ? MK_SHIFT : 0);
        SendMessageW(window(), WM_LBUTTONDOWN, keys, MAKELPARAM(at.x, at.y));
    }
    void release(POINT at) { SendMessageW(window(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
    void key(WPARAM vk, bool control = false, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(window(), WM_KEYDOWN, vk, 0);
        releaseKeys();
    }
    static void releaseKeys() {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    // The colours of the painted view, read from a copy painted into memory.
    std::vector<COLORREF> pixels(RECT box) const {
        RECT client{};
        GetClientRect(window(), &client);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(window(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        std::vector<COLORREF> seen;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) seen.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return seen;
    }
    // Whether the character cell at the point is filled with the colour: read at the
    // top of its row, above the letters, where only the fill shows.
    bool painted(POINT at, COLORREF color) const {
        const std::vector<COLORREF> seen = pixels({at.x - 1, at.y - 4, at.x + 3, at.y - 2});
        return std::count(seen.begin(), seen.end(), color) * 2 >= static_cast<ptrdiff_t>(seen.size());
    }
    static std::wstring clipboard() {
        std::wstring copied;
        if (!OpenClipboard(nullptr)) return copied;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return copied;
    }
    static void emptyClipboard() {
        if (!OpenClipboard(nullptr)) return;
        EmptyClipboard();
        CloseClipboard();
    }

    HWND parent = nullptr;
    MessageStore store;
    std::unique_ptr<ChatViewWin32> view;
    std::vector<std::string> opened;
};

// The window is the program's own class, framed as a pane, and its text is the
// store's lines with CR LF between them, whatever the buffer's size.
TEST_F(ChatViewTest, WindowTextIsTheStoredLines) {
    wchar_t name[32] = {};
    GetClassNameW(window(), name, 32);
    EXPECT_STREQ(name, kChatViewClass);
    EXPECT_EQ(GetWindowLongPtrW(window(), GWLP_USERDATA), 3);
    EXPECT_EQ(text(), L"");
    print(u"Привет, мир");
    print(u"");
    print(u"{a}\\b\t\u00e9\u4e2d\U0001F600 \\par");
    const std::wstring all = L"Привет, мир\r\n\r\n{a}\\b\t\u00e9\u4e2d\U0001F600 \\par";
    EXPECT_EQ(text(), all);
    EXPECT_EQ(SendMessageW(window(), WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(all.size()));
    wchar_t small[6] = {L'x', L'x', L'x', L'x', L'x', L'x'};
    EXPECT_EQ(SendMessageW(window(), WM_GETTEXT, 6, reinterpret_cast<LPARAM>(small)), 5);
    EXPECT_STREQ(small, L"Приве");
    EXPECT_FALSE(SetWindowTextW(window(), L"other")) << "nothing sets the lines but the store";
    EXPECT_EQ(text(), all);
    // With timestamps on, a redraw (the view emptied, then told of every line)
    // shows each line with its time.
    config().at("options.timestamp").setValue("yes");
    config().at("options.timestamp.format").setValue("[%H:%M]");
    view->clear();
    EXPECT_EQ(text().substr(0, 19), L"[12:00] Привет, мир");
}

// A line wider than the view goes on in the next row, broken at a space; a new
// width wraps it again.
TEST_F(ChatViewTest, LinesWrapAtWordsToTheWidth) {
    print(u"first words of a line that is a good deal wider than the narrow view is");
    print(u"second");
    const std::optional<POINT> start = pointOf(L"first"), last = pointOf(L"view is");
    ASSERT_TRUE(start && last);
    EXPECT_GT(last->y, start->y) << "the end of the line sits in a row below";
    const std::optional<POINT> second = pointOf(L"second");
    ASSERT_TRUE(second);
    EXPECT_GT(second->y, last->y);
    EXPECT_EQ(second->x, start->x);
    // Every row starts at a word: the character before a row's first is a space.
    const std::wstring all = text();
    for (size_t i = 1; i < all.find(L"\r\n"); ++i) {
        const std::optional<POINT> here = pointOf(all.substr(0, i + 1), i), before = pointOf(all.substr(0, i), i - 1);
        if (here && before && here->y > before->y) { EXPECT_EQ(all[i - 1], L' ') << i; }
    }
    view->move({0, 0, 2000, 200});
    const std::optional<POINT> wide = pointOf(L"view is");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->y, start->y) << "the whole line fits one row";
}

std::wstring numbered(int i) {
    return L"line " + std::wstring(1, static_cast<wchar_t>(L'A' + i % 26)) + L" " + std::to_wstring(i);
}

// At the bottom the view follows new lines; scrolled up it stays on what it shows
// while lines come (only the scroll bar's range grows); the bottom follows again.
TEST_F(ChatViewTest, ScrolledUpStaysAndAtTheBottomFollows) {
    for (int i = 0; i < 60; ++i) {
        const std::wstring line = numbered(i);
        print(std::u16string(line.begin(), line.end()));
    }
    EXPECT_TRUE(pointOf(L"line H 59")) << "the newest line in sight";
    EXPECT_FALSE(pointOf(L"line A 0"));
    struct Move {
        const char* description;
        UINT message;
        WPARAM wParam;
    } moves[] = {
        {"a page up on the bar", WM_VSCROLL, SB_PAGEUP},
        {"a line up on the bar", WM_VSCROLL, SB_LINEUP},
        {"a notch of the wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)},
        {"Page Up", WM_KEYDOWN, VK_PRIOR},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.description);
        key(VK_END, true);
        const std::wstring shown = text();
        const std::wstring newest = shown.substr(shown.rfind(L"\r\n") + 2);
        ASSERT_TRUE(pointOf(newest));
        const int bottom = scrollPosition();
        SendMessageW(window(), move.message, move.wParam, 0);
        EXPECT_LT(scrollPosition(), bottom);
        EXPECT_FALSE(pointOf(newest));
        const int position = scrollPosition();
        const std::wstring all = text();
        // The top line shown, by its place on the screen.
        std::optional<POINT> before;
        std::wstring topLine;
        for (int i = 0; i < 60 && !before; ++i) {
            topLine = numbered(i);
            if (all.find(topLine + L"\r\n") != std::wstring::npos) before = pointOf(topLine + L"\r\n");
        }
        ASSERT_TRUE(before);
        print(u"arrived while scrolled up");
        EXPECT_EQ(scrollPosition(), position);
        const std::optional<POINT> after = pointOf(topLine + L"\r\n");
        ASSERT_TRUE(after);
        EXPECT_EQ(after->y, before->y);
        EXPECT_FALSE(pointOf(L"arrived while scrolled up"));
    }
    // Ctrl+End goes back to the bottom, which follows again; Ctrl+Home to the top.
    key(VK_END, true);
    print(u"the last one");
    EXPECT_TRUE(pointOf(L"the last one"));
    key(VK_HOME, true);
    EXPECT_EQ(scrollPosition(), 0);
    EXPECT_TRUE(pointOf(L"line A 0"));
    key(VK_HOME);   // without Ctrl: not the view's
    EXPECT_EQ(scrollPosition(), 0);
}

// Dragging selects across lines, Shift+click extends from where the last ended;
// the release copies the selection without control codes, with CR LF between
// lines, and leaves nothing selected.
TEST_F(ChatViewTest, SelectionAcrossLinesIsCopiedOnRelease) {
    print(u"<bob> первая строка");
    print(u"<alice> second line");
    print(u"<carol> third");
    emptyClipboard();
    const std::optional<POINT> from = pointOf(L"строка"), to = pointOf(L"third");
    ASSERT_TRUE(from && to);
    click(*from);
    SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to->x, to->y));
    EXPECT_TRUE(painted(pointOf(L"second").value(), GetSysColor(COLOR_HIGHLIGHT))) << "the selection is shown";
    release(*to);
    EXPECT_EQ(clipboard(), L"строка\r\n<alice> second line\r\n<carol> t");
    EXPECT_FALSE(painted(pointOf(L"second").value(), GetSysColor(COLOR_HIGHLIGHT)));

    // A click, then a Shift+click further on: the text between them.
    emptyClipboard();
    const std::optional<POINT> anchor = pointOf(L"alice"), end = pointOf(L"carol");
    ASSERT_TRUE(anchor && end);
    click(*anchor);
    release(*anchor);
    EXPECT_EQ(clipboard(), L"") << "a click alone copies nothing";
    click(*end, true);
    release(*end);
    EXPECT_EQ(clipboard(), L"alice> second line\r\n<");
}

// A double click on an address asks the owner to open it (http, https and mailto
// only); anywhere else nothing is opened. The pointer is a hand over an address.
TEST_F(ChatViewTest, ADoubleClickOpensTheAddressUnderIt) {
    struct Case {
        const char16_t* line;
        const wchar_t* clicked;   // the text the click lands on (its second character)
        const char* opened;       // nullptr: nothing
    } cases[] = {
        {u"<bob> web http://example.org/a?b=1 here", L"example", "http://example.org/a?b=1"},
        {u"<bob> write mailto:bob@example.com now", L"bob@", "mailto:bob@example.com"},
        {u"<bob> or carol@example.com", L"carol", "mailto:carol@example.com"},
        {u"<bob> bare www.example.org too", L"example", "http://www.example.org"},
        {u"<Алиса> смотри https://пример.рф/путь", L"пример", "https://пример.рф/путь"},
        {u"<bob> local file:///C:/windows/win.ini", L"windows", nullptr},
        {u"<bob> nothing nodot", L"nodot", nullptr},
        {u"<bob> plain words", L"plain", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
        print(c.line);
        opened.clear();
        const std::wstring lineText(std::u16string_view(c.line).begin(), std::u16string_view(c.line).end());
        const size_t lineAt = text().rfind(lineText);
        const size_t at = text().find(c.clicked, lineAt) + 1;
        const LRESULT packed = SendMessageW(window(), EM_POSFROMCHAR, at, 0);
        ASSERT_NE(packed, -1);
        const POINT point{static_cast<SHORT>(LOWORD(packed)) + 2, static_cast<SHORT>(HIWORD(packed)) + 4};
        click(point);
        release(point);
        SendMessageW(window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        release(point);
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        POINT screen = point;
        ClientToScreen(window(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == LoadCursorW(nullptr, IDC_HAND), c.opened != nullptr);
    }
}

// Lines beyond options.scrollback leave the store and the view, oldest first.
TEST_F(ChatViewTest, TheScrollbackLimitKeepsTheNewestLines) {
    for (const char16_t* line : {u"one", u"two", u"three"}) print(line);
    store.setLimit(2);
    print(u"four");
    EXPECT_EQ(text(), L"three\r\nfour");
    // A selection that reached into a line that left copies what is still there.
    const std::optional<POINT> from = pointOf(L"three"), to = pointOf(L"four", 2);
    ASSERT_TRUE(from && to);
    emptyClipboard();
    click(*from);
    SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to->x, to->y));
    print(u"five");
    release(*to);
    EXPECT_EQ(clipboard(), L"fo");
    EXPECT_EQ(text(), L"four\r\nfive");
}

// Ctrl+F opens the find line; Enter and F3 find the next match upward (letter
// case ignored, Cyrillic too), Shift+F3 goes back down; the match is scrolled
// into sight and marked; Escape closes the line.
TEST_F(ChatViewTest, FindGoesUpAndBackAndMarksTheMatch) {
    print(u"<a> Москва first");
    for (int i = 0; i < 40; ++i) print(u"filler");
    print(u"<b> москва second");
    for (int i = 0; i < 40; ++i) print(u"filler");
    key('F', true);
    HWND field = GetWindow(window(), GW_CHILD);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & WS_VISIBLE);
    SetWindowTextW(field, L"МОСКВА");
    auto markedAt = [&](const wchar_t* what) {
        std::optional<POINT> at = pointOf(what);
        return at && painted(*at, GetSysColor(COLOR_HIGHLIGHT));
    };
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(markedAt(L"москва second"));
    SendMessageW(field, WM_KEYDOWN, VK_F3, 0);
    EXPECT_TRUE(markedAt(L"Москва first"));
    EXPECT_FALSE(markedAt(L"москва second"));
    key(VK_F3, false, true);
    EXPECT_TRUE(markedAt(L"москва second"));
    SendMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(GetWindowLongW(field, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(markedAt(L"москва second")) << "the mark goes with the line";
    // Text that is nowhere moves nothing.
    key('F', true);
    SetWindowTextW(field, L"nowhere");
    const int position = scrollPosition();
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(scrollPosition(), position);
}

// A search that finds nothing says so beside the find line and takes the mark of
// the match before away; one that went round from the other end says that; a
// changed text clears the word.
TEST_F(ChatViewTest, FindThatFindsNothingSaysSoAndClearsTheOldMark) {
    print(u"<a> alpha first");
    for (int i = 0; i < 40; ++i) print(u"filler");
    key('F', true);
    HWND field = GetWindow(window(), GW_CHILD);
    ASSERT_NE(field, nullptr);
    HWND status = view->findLineStatus();
    ASSERT_NE(status, nullptr);
    auto said = [&] {
        wchar_t text[128] = {};
        GetWindowTextW(status, text, 128);
        return (GetWindowLongW(status, GWL_STYLE) & WS_VISIBLE) ? std::wstring(text) : std::wstring();
    };
    auto markedAt = [&](const wchar_t* what) {
        std::optional<POINT> at = pointOf(what);
        return at && painted(*at, GetSysColor(COLOR_HIGHLIGHT));
    };
    auto utf8ToWide = [](const std::string& text) {
        const std::u16string wide = utf8ToUtf16(text);
        return std::wstring(wide.begin(), wide.end());
    };
    SetWindowTextW(field, L"alpha");
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(markedAt(L"alpha first"));
    EXPECT_EQ(said(), L"");
    // Once more: the only match again, reached by going on from the bottom.
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(markedAt(L"alpha first"));
    EXPECT_EQ(said(), utf8ToWide(loadString(25801)));
    SendMessageW(field, WM_CHAR, L'x', 0);
    EXPECT_EQ(said(), L"") << "a changed text has not been looked for";
    SetWindowTextW(field, L"nowhere");
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(said(), utf8ToWide(loadString(25800)));
    EXPECT_EQ(said(), L"не найдено");
    EXPECT_FALSE(markedAt(L"alpha first")) << "the old mark went";
    RECT fieldBox{}, statusBox{};
    GetWindowRect(field, &fieldBox);
    GetWindowRect(status, &statusBox);
    EXPECT_LE(fieldBox.right, statusBox.left) << "the word is beside the field, not over it";
    SendMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(said(), L"");
}

// With options.colors on, the formatting codes show as what they mean; off, the
// line is in its kind's colour only.
TEST_F(ChatViewTest, ColourCodesShowWhenColoursAreOn) {
    config().at("skin.message").setValue("#000080");
    // "plain red-on-yellow reversed": a background colour, then reverse.
    const StyleChange styles[] = {
        {6, TextStyle{.foreground = 4, .background = 8}},
        {20, TextStyle{.reverse = true}},
    };
    struct Case {
        const char* colors;
        bool shown;
    } cases[] = {{"yes", true}, {"no", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors);
        config().at("options.colors").setValue(c.colors);
        view->clear();
        print(u"plain red-on-yellow reversed", kMessageNormal, styles);
        const std::optional<POINT> coloured = pointOf(L"red-on-yellow"), reversed = pointOf(L"reversed");
        ASSERT_TRUE(coloured && reversed);
        EXPECT_EQ(painted(*coloured, RGB(255, 255, 0)), c.shown) << "yellow behind";
        EXPECT_EQ(painted(*reversed, RGB(0, 0, 128)), c.shown) << "the kind's colour behind, reversed";
    }
}

// A page of rows that change look from piece to piece and row to row: every piece
// is drawn in its own ink and weight, never in the one the piece before it left.
TEST_F(ChatViewTest, EachPieceIsDrawnInItsOwnInk) {
    config().at("skin.message").setValue("#000080");
    config().at("options.colors").setValue("yes");
    view->clear();
    constexpr COLORREF kNavy = RGB(0, 0, 128), kRed = RGB(255, 0, 0);
    const StyleChange red[] = {{0, TextStyle{.foreground = 4}}};
    const StyleChange boldRed[] = {{0, TextStyle{.foreground = 4, .bold = true}}};
    const StyleChange redThenPlain[] = {{0, TextStyle{.foreground = 4}}, {7, TextStyle{}}};
    struct Case {
        const char16_t* line;
        std::span<const StyleChange> styles;
        const wchar_t* word;
        COLORREF ink;
    } cases[] = {
        {u"MMMMMM one", {}, L"MMMMMM one", kNavy},
        {u"MMMMMM two", red, L"MMMMMM two", kRed},
        {u"MMMMMM six", {}, L"MMMMMM six", kNavy},
        {u"MMMMMM bold", boldRed, L"MMMMMM bold", kRed},
        {u"MMMMMM MMMMMM end", redThenPlain, L"MMMMMM end", kNavy},
        {u"MMMMMM last", {}, L"MMMMMM last", kNavy},
    };
    for (const Case& c : cases) print(c.line, kMessageNormal, c.styles);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.word)));
        const std::optional<POINT> at = pointOf(c.word);
        ASSERT_TRUE(at);
        const std::vector<COLORREF> seen = pixels({at->x - 2, at->y - 4, at->x + 30, at->y + 8});
        EXPECT_GT(std::count(seen.begin(), seen.end(), c.ink), 0) << "drawn in its ink";
        const COLORREF other = c.ink == kRed ? kNavy : kRed;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), other), 0) << "not in the ink of another piece";
    }
    // The bold row is drawn in the bold face: the same letters take more ink.
    auto inked = [&](const wchar_t* word) {
        const std::optional<POINT> at = pointOf(word);
        if (!at) return ptrdiff_t{-1};
        const std::vector<COLORREF> seen = pixels({at->x - 2, at->y - 4, at->x + 30, at->y + 8});
        return std::count(seen.begin(), seen.end(), kRed);
    };
    EXPECT_GT(inked(L"MMMMMM bold"), inked(L"MMMMMM two"));
}

// In Selk Dark, taken into use as at start-up, the view paints its chat pane's
// dark background and the skin's text colour, and a navy line is drawn in the
// lightened navy that reads there, never in the navy sent; on a white view the
// same line keeps its navy.
TEST_F(ChatViewTest, SelkDarkPaintsTheViewInItsColoursAndLightensNavy) {
    config().removeTop("skin");
    config().at("options.theme").setValue(test::besideProgram(L"Selk Dark.osk"));
    ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected) << "the build puts Selk Dark.osk beside the tests";
    loadSkinResources();
    const COLORREF dark = skinColors()[kColorCwnd].background & 0xFFFFFF;
    const COLORREF ink = parseColor(config().value("skin.message"));
    const COLORREF navy = kStandardColors[2], lightened = readableOn(navy, dark);
    ASSERT_TRUE(isDarkBackground(dark));
    ASSERT_NE(lightened, navy);
    config().at("options.colors").setValue("yes");
    const StyleChange navyWord[] = {{0, TextStyle{.foreground = 2}}};
    struct Case {
        COLORREF background, plainInk, navyInk, notSeen;
    } cases[] = {{dark, ink, lightened, navy}, {RGB(255, 255, 255), ink, navy, lightened}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.background);
        view->setBackground(c.background);
        view->clear();
        print(u"MMMMMM plain");
        print(u"MMMMMM navy", kMessageNormal, navyWord);
        const std::optional<POINT> plain = pointOf(L"MMMMMM plain"), coloured = pointOf(L"MMMMMM navy");
        ASSERT_TRUE(plain && coloured);
        RECT client{};
        GetClientRect(window(), &client);
        const std::vector<COLORREF> empty = pixels({client.right / 2, client.bottom - 20, client.right / 2 + 20,
                                                    client.bottom - 10});
        EXPECT_EQ(std::count(empty.begin(), empty.end(), c.background), static_cast<ptrdiff_t>(empty.size()))
            << "the view's background";
        const std::vector<COLORREF> plainSeen = pixels({plain->x - 2, plain->y - 4, plain->x + 30, plain->y + 8});
        EXPECT_GT(std::count(plainSeen.begin(), plainSeen.end(), c.plainInk), 0) << "the skin's text colour";
        const std::vector<COLORREF> navySeen = pixels({coloured->x - 2, coloured->y - 4, coloured->x + 30,
                                                       coloured->y + 8});
        EXPECT_GT(std::count(navySeen.begin(), navySeen.end(), c.navyInk), 0) << "navy as it reads here";
        EXPECT_EQ(std::count(navySeen.begin(), navySeen.end(), c.notSeen), 0);
    }
    freeSkinResources();
    freeCurrentSkinArchive();
}

// A screen reader reads the view: its accessible object is read-only text whose
// value is the lines.
TEST_F(ChatViewTest, TheAccessibleObjectGivesTheText) {
    print(u"<bob> привет");
    print(u"second");
    CoInitialize(nullptr);
    IAccessible* accessible = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(window(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    EXPECT_EQ(accessible->get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::wstring(value ? value : L""), L"<bob> привет\r\nsecond");
    SysFreeString(value);
    VARIANT role{};
    EXPECT_EQ(accessible->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    accessible->Release();
    CoUninitialize();
}

// Lines that need the shaper are drawn through it and the view goes on: combining
// marks with nothing of their script to sit on, right-to-left text, pairs.
TEST_F(ChatViewTest, LinesThatNeedShapingAreDrawn) {
    ShowWindow(parent, SW_SHOW);
    const char16_t* texts[] = {u"a\u064E", u"\u064E", u"x \u064E", u"1\u064E", u"\u0660\u064E", u"a\u05B0",
                               u"\u05D01\u05B0", u"\u0628\u064E \u05D0\u05B0", u"\U0001F600 pair"};
    for (const char16_t* line : texts) {
        print(line);
        UpdateWindow(window());
    }
    EXPECT_NE(text().find(L"\U0001F600 pair"), std::wstring::npos);
    EXPECT_TRUE(pointOf(L"pair"));
}

}  // namespace
}  // namespace selk
