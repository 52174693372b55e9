// The skinned main frame in process with the built-in skin: hit test codes,
// title buttons that send their command only for a press and release on the
// same button, right clicks, the caption, the maximised flag and the outline.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "config/config_node.h"
#include "irc/commands/command_request.h"
#include "message_sequence.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "ui/chrome/main_frame.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kSent;

// The command requests the frame sends are released as the main window does.
LRESULT CALLBACK frameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCommandMessage) {
        reinterpret_cast<CommandRequest*>(lParam)->Release();
        return 0;
    }
    return mainWindowDefault(window, message, wParam, lParam);
}

// The window menu asked for at a screen point, sent while the frame still handles
// the mouse message.
ExpectedMessage windowMenuAt(int x, int y) {
    return {kCommandMessage, kSent, 0, 0, "WISM 0 at " + std::to_string(x) + "," + std::to_string(y)};
}

constexpr int kLeft = 100, kTop = 100, kWidth = 400, kHeight = 300;

class FramesMainFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        config().at("options.theme").setValue("builtin");
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
        WNDCLASSW wc{};
        wc.lpfnWndProc = frameWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FramesTestMain";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() {
        freeSkinResources();
        freeCurrentSkinArchive();
        config().clear();
    }
    void SetUp() override {
        mainFrame() = MainFrame{};
        config().removeTop("volatile");
        config().at("options.theme.main").setValue("yes");
        window = CreateWindowExW(WS_EX_APPWINDOW, L"FramesTestMain", L"Selk IRC",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kLeft, kTop, kWidth, kHeight, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window);
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        recorder.watch(window);
    }
    void TearDown() override {
        ReleaseCapture();
        DestroyWindow(window);
    }
    // A point of the window (origin at its top-left corner) as a mouse message
    // carries it: screen coordinates for the non-client messages, client
    // coordinates for the others.
    LPARAM screen(int x, int y) {
        RECT r;
        GetWindowRect(window, &r);
        return MAKELPARAM(r.left + x, r.top + y);
    }
    LPARAM client(int x, int y) {
        RECT r;
        GetWindowRect(window, &r);
        POINT p{r.left + x, r.top + y};
        ScreenToClient(window, &p);
        return MAKELPARAM(p.x, p.y);
    }
    RECT windowRect() {
        RECT r;
        GetWindowRect(window, &r);
        return r;
    }

    HWND window = nullptr;
    test::MessageRecorder recorder{{kCommandMessage}};
};

TEST_F(FramesMainFrameTest, HitTestGivesEdgesCornersTitleButtonsAndTheDragArea) {
    struct Case {
        const char* description;
        int x, y;
        LRESULT expected;
    } cases[] = {
        {"2 from the left, 10 from the top", 2, 10, HTTOPLEFT},
        {"2 from the left, halfway down", 2, 150, HTLEFT},
        {"10 from the left, halfway down", 10, 150, HTCAPTION},
        {"the window-menu button at (5, 5)", 10, 10, HTMAXBUTTON},
        {"the window-menu button inside the border", 20, 2, HTTOP},
        {"the same button in the corner zone", 10, 3, HTTOPLEFT},
        {"right edge near the top", 398, 19, HTTOPRIGHT},
        {"bottom edge in the middle", 200, 297, HTBOTTOM},
        {"bottom-right corner", 399, 299, HTBOTTOMRIGHT},
        {"buttons without bitmap are never hit", 400 - 16 + 2, 6, HTCAPTION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, screen(c.x, c.y)), c.expected) << c.description;
}

TEST_F(FramesMainFrameTest, PressAndReleaseOnAButtonSendsItsCommandBelowIt) {
    SendMessageW(window, WM_NCMOUSEMOVE, HTMAXBUTTON, screen(10, 10));
    EXPECT_EQ(GetCapture(), window);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, client(10, 10));
    EXPECT_EQ(mainFrame().titleButtons.buttons[3].state, 2);
    EXPECT_SEQUENCE(recorder.take(), test::kNoMessages);
    SendMessageW(window, WM_LBUTTONUP, 0, client(11, 12));
    // The release on the window-menu button: the menu opens below the button.
    const RECT r = windowRect();
    const ExpectedMessage kBelowTheButton[] = {windowMenuAt(r.left + 5, r.top + 5 + 16)};
    EXPECT_SEQUENCE(recorder.take(), kBelowTheButton);
    EXPECT_NE(GetCapture(), window);
    EXPECT_EQ(mainFrame().titleButtons.hotButton, -1);
}

TEST_F(FramesMainFrameTest, MovingOffBeforeTheReleaseSendsNothingMovingBackSends) {
    SendMessageW(window, WM_NCMOUSEMOVE, HTMAXBUTTON, screen(10, 10));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, client(10, 10));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, client(100, 100));
    EXPECT_EQ(GetCapture(), window);   // still pressed: the capture stays
    EXPECT_EQ(mainFrame().titleButtons.buttons[3].state, 0);
    SendMessageW(window, WM_LBUTTONUP, 0, client(100, 100));
    EXPECT_SEQUENCE(recorder.take(), test::kNoMessages);
    EXPECT_NE(GetCapture(), window);

    SendMessageW(window, WM_NCMOUSEMOVE, HTMAXBUTTON, screen(10, 10));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, client(10, 10));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, client(100, 100));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, client(8, 8));
    EXPECT_EQ(mainFrame().titleButtons.buttons[3].state, 2);
    SendMessageW(window, WM_LBUTTONUP, 0, client(8, 8));
    const RECT r = windowRect();
    const ExpectedMessage kBelowTheButton[] = {windowMenuAt(r.left + 5, r.top + 5 + 16)};
    EXPECT_SEQUENCE(recorder.take(), kBelowTheButton);
}

TEST_F(FramesMainFrameTest, OtherNonClientCodesGoToTheSystemAndRightClicksOpenTheWindowMenu) {
    // A click on the border is the system's (sizing); a click on a title button is not.
    SendMessageW(window, WM_NCLBUTTONUP, HTMAXBUTTON, screen(10, 10));
    EXPECT_SEQUENCE(recorder.take(), test::kNoMessages);
    EXPECT_FALSE(IsZoomed(window));

    SendMessageW(window, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(300, 200));
    SendMessageW(window, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 20));
    POINT p{10, 20};
    ClientToScreen(window, &p);
    // Right clicks on the caption and in the client area: the menu at the pointer.
    const ExpectedMessage kAtThePointer[] = {windowMenuAt(300, 200), windowMenuAt(p.x, p.y)};
    EXPECT_SEQUENCE(recorder.take(), kAtThePointer);
    EXPECT_EQ(SendMessageW(window, WM_CONTEXTMENU, 0, 0), 0);
}

TEST_F(FramesMainFrameTest, TheCaptionIsKeptAndTheWindowStaysVisible) {
    EXPECT_EQ(mainFrame().caption, L"Selk IRC");   // the title given at creation
    SetWindowTextW(window, L"Selk IRC - #канал");
    EXPECT_EQ(mainFrame().caption, L"Selk IRC - #канал");
    wchar_t text[64];
    GetWindowTextW(window, text, 64);
    EXPECT_STREQ(text, L"Selk IRC - #канал");
    EXPECT_TRUE(IsWindowVisible(window));
    SendMessageW(window, WM_SETTEXT, 0, 0);
    EXPECT_EQ(mainFrame().caption, L"");

    EXPECT_TRUE(SendMessageW(window, WM_NCACTIVATE, FALSE, 0));
    EXPECT_FALSE(mainFrame().active);
    EXPECT_TRUE(IsWindowVisible(window));
    SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(mainFrame().active);
}

TEST_F(FramesMainFrameTest, MaximisingSetsTheFlagMinimisingLeavesItButtonsFollowTheSize) {
    ShowWindow(window, SW_MAXIMIZE);
    EXPECT_TRUE(mainFrame().maximized);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(mainFrame().maximized);
    ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_FALSE(mainFrame().maximized);

    SetWindowPos(window, nullptr, 0, 0, 500, 320, SWP_NOMOVE | SWP_NOZORDER);
    // Button 0 sits 16 pixels from the right edge at any width.
    EXPECT_EQ(mainFrame().titleButtons.buttons[0].rect.left, 500 - 16);
    EXPECT_EQ(mainFrame().titleButtons.buttons[3].rect, (SkinRect{5, 5, 21, 21}));
}

TEST_F(FramesMainFrameTest, TheOutlineIsTheVisibleAreasAndTheFramesBorder) {
    HWND area = CreateWindowExW(0, L"static", L"", WS_CHILD | WS_VISIBLE, 40, 40, 100, 80, window, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND hidden = CreateWindowExW(0, L"static", L"", WS_CHILD, 200, 40, 100, 80, window, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SetWindowPos(window, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(window, region), ERROR);
    const SkinBitmap* frame = skinBitmap("main");
    // A visible area, moved by the frame's margins into window coordinates.
    EXPECT_TRUE(PtInRegion(region, frame->left + 50, frame->top + 50));
    // The hidden area and the bare client area behind it are not part of it.
    EXPECT_FALSE(PtInRegion(region, frame->left + 250, frame->top + 50));
    EXPECT_FALSE(PtInRegion(region, frame->left + 250, frame->top + 200));
    // The top-left corner of the frame is.
    EXPECT_TRUE(PtInRegion(region, frame->topLeft / 2, frame->top / 2));
    DeleteObject(region);
    DestroyWindow(hidden);
    DestroyWindow(area);
}

TEST_F(FramesMainFrameTest, ThemeMainNoKeepsTheSystemFrame) {
    config().at("options.theme.main").setValue("No");   // compared exactly: still skinned
    EXPECT_TRUE(mainFrameSkinned());
    config().at("options.theme.main").setValue("no");
    EXPECT_FALSE(mainFrameSkinned());
    const LPARAM point = screen(10, 10);
    EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, point), DefWindowProcW(window, WM_NCHITTEST, 0, point));
}

}  // namespace
}  // namespace selk
