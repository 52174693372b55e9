// The keys the input line hands to the message view of the window in front,
// pressed in the input line of the real main window and taken through the
// program's own message loop: Page Up/Down and Ctrl+Home/End scroll the view,
// Ctrl+F opens its find line, F3 and Shift+F3 find on from the input line, and the
// same keys without Ctrl stay the input line's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/message_loop.h"
#include "chat/chat_window.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "main_window_fixture.h"

namespace selk {
namespace {

constexpr int kLines = 300;
// A line to find every 50 lines, far enough apart that two are never in sight.
constexpr int kNeedleEvery = 50, kFirstNeedle = 25;

std::wstring lineText(int i) {
    return (i % kNeedleEvery == kFirstNeedle ? L"needle " : L"filler ") + std::to_wstring(i);
}

class InputLineViewKeys : public test::MainWindowFixture {
protected:
    void SetUp() override {
        config().at("skin.main.layout").setValue("menu:tab:channel:input");
        createWindowAndSession();
        ChatWindow* status = windows().status();
        view = viewOf(status);
        for (int i = 0; i < kLines; ++i) {
            const std::wstring text = lineText(i);
            status->print(kMessageInternal, "%s", std::string(text.begin(), text.end()));
        }
        test::pump();
    }
    void TearDown() override {
        setModifiers(false, false);
        closeWindowAndSession();
    }

    static void setModifiers(bool control, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // As the user presses a key in a window of the main window: queued, then taken
    // by the program's message loop until it has nothing more to do.
    static void press(HWND to, WPARAM key, bool control = false, bool shift = false) {
        setModifiers(control, shift);
        PostMessageW(to, WM_KEYDOWN, key, 1);
        PostQuitMessage(0);
        EXPECT_EQ(runMessageLoop(), 0);
        setModifiers(false, false);
    }
    static HWND inputLine() { return mainWindow().inputLine; }

    SCROLLINFO bar() const {
        SCROLLINFO info{sizeof info, SIF_ALL};
        GetScrollInfo(view, SB_VERT, &info);
        return info;
    }
    std::wstring viewText() const {
        std::wstring all(static_cast<size_t>(GetWindowTextLengthW(view)) + 1, L'\0');
        all.resize(static_cast<size_t>(GetWindowTextW(view, all.data(), static_cast<int>(all.size()))));
        return all;
    }
    // The needles whose first character is in sight.
    std::vector<int> needlesInSight() const {
        const std::wstring all = viewText();
        std::vector<int> seen;
        for (int i = kFirstNeedle; i < kLines; i += kNeedleEvery) {
            // The last line is never a needle: every needle's line ends in CR LF.
            const size_t at = all.find(lineText(i) + L"\r\n");
            if (at != std::wstring::npos && SendMessageW(view, EM_POSFROMCHAR, at, 0) != -1) seen.push_back(i);
        }
        return seen;
    }
    // Whether the needle's text is painted in the system's selection colour.
    bool markedAsFound(int needle) const {
        const size_t at = viewText().find(lineText(needle));
        const LRESULT packed = SendMessageW(view, EM_POSFROMCHAR, at, 0);
        if (at == std::wstring::npos || packed == -1) return false;
        const int x = static_cast<SHORT>(LOWORD(packed)), y = static_cast<SHORT>(HIWORD(packed));
        RECT client{};
        GetClientRect(view, &client);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // The top of the row, above the letters, where only the fill shows.
        const bool marked = GetPixel(dc, x + 3, y + 1) == GetSysColor(COLOR_HIGHLIGHT);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return marked;
    }
    HWND findField() const { return FindWindowExW(view, nullptr, L"EDIT", nullptr); }

    HWND view = nullptr;
};

// Scrolling keys go to the view, and a page is the view's page less one row; Home
// and End without Ctrl move the caret in the input line and leave the view alone.
// The text being typed stays as it was.
TEST_F(InputLineViewKeys, ScrollingKeysMoveTheViewAndLeaveTheTyping) {
    SetWindowTextW(inputLine(), L"draft");
    SendMessageW(inputLine(), EM_SETSEL, 5, 5);
    press(inputLine(), VK_END, true);
    const SCROLLINFO start = bar();
    const int page = static_cast<int>(start.nPage), bottom = start.nMax - page + 1;
    ASSERT_GT(page, 2);
    ASSERT_EQ(start.nPos, bottom) << "at the bottom, following";
    const int stride = page - 1;
    struct Case {
        const char* name;
        WPARAM key;
        bool control;
        int position;
        DWORD caret;   // in the input line after the key
    } cases[] = {
        {"Page Up", VK_PRIOR, false, bottom - stride, 5},
        {"Page Up again", VK_PRIOR, false, bottom - 2 * stride, 5},
        {"Page Down", VK_NEXT, false, bottom - stride, 5},
        {"Ctrl+Home", VK_HOME, true, 0, 5},
        {"End", VK_END, false, 0, 5},
        {"Home", VK_HOME, false, 0, 0},
        {"Page Down from the top", VK_NEXT, false, stride, 0},
        {"Ctrl+End", VK_END, true, bottom, 0},
        {"Page Down at the bottom", VK_NEXT, false, bottom, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(inputLine(), c.key, c.control);
        EXPECT_EQ(bar().nPos, c.position);
        DWORD from = 0, to = 0;
        SendMessageW(inputLine(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(to, c.caret);
    }
    wchar_t typed[16] = {};
    GetWindowTextW(inputLine(), typed, 16);
    EXPECT_STREQ(typed, L"draft");
}

// Ctrl+F in the input line opens the view's find line; Enter finds upward from
// what is in sight, F3 pressed back in the input line finds on upward, Shift+F3
// back down, and each match is scrolled into sight and marked. Escape closes the
// find line and gives the view its height back.
TEST_F(InputLineViewKeys, FindKeysFromTheInputLineDriveTheFindLine) {
    const int rowsBefore = static_cast<int>(bar().nPage);
    ASSERT_EQ(findField(), nullptr);
    press(inputLine(), 'F', true);
    const HWND field = findField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(IsWindowVisible(field));
    EXPECT_LT(static_cast<int>(bar().nPage), rowsBefore) << "the find line takes rows of the view";
    if (GetForegroundWindow() == window()) { EXPECT_EQ(GetFocus(), field); }
    SetWindowTextW(field, L"NEEDLE");   // letter case is ignored

    const int newest = kLines - kNeedleEvery + kFirstNeedle;
    struct Case {
        const char* name;
        HWND to;
        WPARAM key;
        bool shift;
        int found;
    } cases[] = {
        {"Enter in the find line", field, VK_RETURN, false, newest},
        {"F3 in the input line", inputLine(), VK_F3, false, newest - kNeedleEvery},
        {"F3 again", inputLine(), VK_F3, false, newest - 2 * kNeedleEvery},
        {"Shift+F3 in the input line", inputLine(), VK_F3, true, newest - kNeedleEvery},
        {"F3 in the find line", field, VK_F3, false, newest - 2 * kNeedleEvery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.to, c.key, false, c.shift);
        EXPECT_EQ(needlesInSight(), std::vector<int>{c.found});
        EXPECT_TRUE(markedAsFound(c.found));
    }

    press(field, VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(field));
    EXPECT_EQ(static_cast<int>(bar().nPage), rowsBefore);
    EXPECT_FALSE(markedAsFound(newest - 2 * kNeedleEvery)) << "the mark goes with the find line";
    // Closed, F3 finds the last text again from what is in sight, without the line.
    press(inputLine(), VK_F3);
    EXPECT_FALSE(IsWindowVisible(field));
    const std::vector<int> seen = needlesInSight();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(markedAsFound(seen[0]));
}

}  // namespace
}  // namespace selk
