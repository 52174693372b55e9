// Tray frames, attention, window flashing, the window options and the hot key,
// on a test window with the built-in skin's tray frames.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/attention.h"
#include "app/hot_key_registration.h"
#include "app/tray_icon.h"
#include "config/config_node.h"
#include "message_sequence.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kSent;
using test::kWParam;

bool connectionOpen = false;
std::vector<POINT> popups;

// endAttention on the window in front after some flashes: it is drawn active once.
const ExpectedMessage kDrawnActive[] = {
    {WM_NCACTIVATE, kSent | kWParam, TRUE},
};

class FramesTrayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        config().at("options.theme").setValue("builtin");
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FramesTestTray";
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() {
        freeSkinResources();
        freeCurrentSkinArchive();
        config().clear();
    }
    void SetUp() override {
        attentionState() = {};
        trayState() = {};
        trayState().connectionOpen = [] { return connectionOpen; };
        trayState().popup = [](HWND, POINT cursor) { popups.push_back(cursor); };
        connectionOpen = false;
        popups.clear();
        config().removeTop("options");
        window = make(L"main", WS_EX_APPWINDOW);
        other = make(L"other", 0);
        SetForegroundWindow(window);
        recorder.watch(window);
    }
    void TearDown() override {
        removeTray(window);
        DestroyWindow(other);
        DestroyWindow(window);
    }
    static HWND make(const wchar_t* title, DWORD extended) {
        return CreateWindowExW(extended, L"FramesTestTray", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                               300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    HICON classIcon() const { return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)); }

    HWND window = nullptr;
    HWND other = nullptr;
    test::MessageRecorder recorder{{WM_NCACTIVATE, kSwitchMessage}};
};

TEST_F(FramesTrayTest, DisconnectedFramesAlternateConnectedStandsStillAttentionAlternates) {
    const auto disconnected = trayFrames(kTrayDisconnected);
    const auto normal = trayFrames(kTrayNormal);
    const auto attention = trayFrames(kTrayAttention);
    ASSERT_EQ(disconnected.size(), 2u);
    ASSERT_EQ(normal.size(), 1u);
    ASSERT_EQ(attention.size(), 2u);

    std::vector<HICON> shown;
    for (int tick = 0; tick < 3; ++tick) {
        updateTray(window);
        shown.push_back(classIcon());
    }
    EXPECT_EQ(shown, (std::vector<HICON>{disconnected[0], disconnected[1], disconnected[0]}));

    connectionOpen = true;
    updateTray(window);
    updateTray(window);
    EXPECT_EQ(classIcon(), normal[0]);

    SetForegroundWindow(other);
    raiseAttention(window);   // shown at once, not at the next tick
    EXPECT_EQ(classIcon(), attention[0]);
    updateTray(window);
    EXPECT_EQ(classIcon(), attention[1]);
    endAttention(window);
    updateTray(window);
    EXPECT_EQ(classIcon(), normal[0]);
}

TEST_F(FramesTrayTest, AttentionIsRaisedOnlyWhileAnotherWindowIsInFront) {
    SetForegroundWindow(window);
    raiseAttention(window);
    EXPECT_FALSE(attentionState().attention);
    SetForegroundWindow(other);
    raiseAttention(window);
    EXPECT_TRUE(attentionState().attention);
    endAttention(window);
    EXPECT_FALSE(attentionState().attention);
    // A connection time-out wants attention also in the foreground.
    SetForegroundWindow(window);
    setAttention();
    EXPECT_TRUE(attentionState().attention);
}

TEST_F(FramesTrayTest, EndingAttentionLeavesTheWindowInTheLookOfItsState) {
    config().at("options.flashwindow").setValue("YES");
    for (int flashes : {3, 2}) {
        SetForegroundWindow(other);
        setAttention();
        for (int i = 0; i < flashes; ++i) flashTick(window);
        EXPECT_EQ(attentionState().flashCount, flashes);
        // The user comes back: the activation draws the window active first.
        SetForegroundWindow(window);
        recorder.clear();
        endAttention(window);
        EXPECT_FALSE(attentionState().attention);
        SCOPED_TRACE("after " + std::to_string(flashes) + " flashes");
        EXPECT_SEQUENCE(recorder.take(window), kDrawnActive);
    }
    // Without attention, or with the option off, no flash.
    flashTick(window);
    config().at("options.flashwindow").setValue("no");
    setAttention();
    flashTick(window);
    EXPECT_EQ(attentionState().flashCount, 0);
}

// A highlight or a private message while another window is in front: the balloon
// is that chat window's, and a click on it brings the main window up on it. In
// front, or with the balloon switched off, nothing is announced.
TEST_F(FramesTrayTest, ALineForTheUserShowsABalloonWhoseClickOpensItsWindow) {
    config().at("options.taskbaricon").setValue("yes");
    config().at("options.highlight.flashtaskbar").setValue("yes");
    config().at("options.highlight.balloon").setValue("yes");
    updateTray(window);
    SetForegroundWindow(window);
    EXPECT_FALSE(announceLine(window, 5002, "#selk", "<bob> selk: hi")) << "in front: nothing";
    const int32_t before = balloonWindow();
    SetForegroundWindow(other);
    EXPECT_TRUE(announceLine(window, 5003, "bob", "<bob> hi"));
    EXPECT_EQ(balloonWindow(), 5003);
    config().at("options.highlight.balloon").setValue("no");
    EXPECT_TRUE(announceLine(window, 5004, "#selk", "<bob> selk: hi"));
    EXPECT_EQ(balloonWindow(), 5003) << "switched off: no balloon";
    EXPECT_NE(before, 5004);

    recorder.take(window);
    onTrayMessage(window, NIN_BALLOONUSERCLICK);
    std::vector<WPARAM> opened;
    for (const test::SeenMessage& seen : recorder.take(window))
        if (seen.message == kSwitchMessage) opened.push_back(seen.wParam);
    EXPECT_EQ(opened, std::vector<WPARAM>{5003});
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(FramesTrayTest, AlwaysOnTopAndHiddenFromTheTaskbarFollowTheirOptions) {
    auto extended = [&] { return GetWindowLongW(window, GWL_EXSTYLE); };
    config().at("options.alwaysontop").setValue("yes");
    applyAlwaysOnTop(window);
    EXPECT_TRUE(extended() & WS_EX_TOPMOST);
    config().at("options.alwaysontop").setValue("no");
    applyAlwaysOnTop(window);
    EXPECT_FALSE(extended() & WS_EX_TOPMOST);

    config().at("options.hidetask").setValue("Yes");
    applyHideTask(window);
    EXPECT_EQ(extended() & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), WS_EX_TOOLWINDOW);
    EXPECT_TRUE(IsWindowVisible(window));
    config().at("options.hidetask").setValue("no");
    applyHideTask(window);
    EXPECT_EQ(extended() & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), WS_EX_APPWINDOW);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(FramesTrayTest, ClickingTheIconMinimisesTheActiveWindowAndRestoresItAgain) {
    SetForegroundWindow(window);
    SetActiveWindow(window);
    onTrayMessage(window, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsIconic(window));
    onTrayMessage(window, WM_LBUTTONDOWN);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    onTrayMessage(window, WM_MOUSEMOVE);
    EXPECT_TRUE(popups.empty());
    onTrayMessage(window, WM_RBUTTONDOWN);
    EXPECT_EQ(popups.size(), 1u);
}

// Whether the system holds that combination for the window: as its window hot
// key, or as a registered one that no other registration may take.
bool held(HWND window, BYTE key, BYTE windowModifiers, UINT threadModifiers) {
    if (SendMessageW(window, WM_GETHOTKEY, 0, 0) == MAKEWORD(key, windowModifiers)) return true;
    if (!RegisterHotKey(nullptr, 99, threadModifiers, key)) return true;
    UnregisterHotKey(nullptr, 99);
    return false;
}

TEST_F(FramesTrayTest, HotKeyLetterAndModifiersReachTheSystem) {
    constexpr BYTE kCtrlShift = HOTKEYF_CONTROL | HOTKEYF_SHIFT;
    constexpr UINT kModCtrlShift = MOD_CONTROL | MOD_SHIFT;
    struct Case {
        const char* value;
        bool registered;
        BYTE key;   // what the system then holds for the window
        BYTE windowModifiers;
        UINT threadModifiers;
    } cases[] = {
        {"k5", true, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT, MOD_CONTROL | MOD_ALT},
        {"Q", true, 'Q', kCtrlShift, kModCtrlShift},
        {"q0", true, 'Q', kCtrlShift, kModCtrlShift},
        {"d3", true, 'D', kCtrlShift, kModCtrlShift},
        {"1a", false, 'D', kCtrlShift, kModCtrlShift},   // nothing changed
        {"", true, 'D', kCtrlShift, kModCtrlShift},
    };
    for (const Case& c : cases) {
        config().at("options.hotkey").setValue(c.value);
        EXPECT_EQ(registerHotKey(window), c.registered) << c.value;
        EXPECT_TRUE(held(window, c.key, c.windowModifiers, c.threadModifiers)) << c.value;
    }
    // The letter alone, or other modifiers, are not taken.
    EXPECT_FALSE(held(window, 'D', HOTKEYF_CONTROL, MOD_CONTROL));
    EXPECT_FALSE(held(window, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT, MOD_CONTROL | MOD_ALT));
    UnregisterHotKey(window, kHotKeyId);
}

TEST_F(FramesTrayTest, TheHotKeyBringsAMinimisedWindowUp) {
    ShowWindow(window, SW_MINIMIZE);
    SetForegroundWindow(other);
    onHotKey(window);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);
}

}  // namespace
}  // namespace selk
