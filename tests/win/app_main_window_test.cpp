// The main window in process: where options.window puts it, which show command
// it starts with, what it stores when it closes, and how it ends a session.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/program.h"
#include "app/take_message.h"
#include "app/window_placement.h"
#include "config/config_node.h"
#include "message_sequence.h"
#include "platform/command_window.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"
#include "update/program_version.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kLParam;
using test::kPosted;
using test::kSent;
using test::kWParam;

std::string tempConfigFile() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return narrow(folder) + "selk_app_main_window_test.cfg";
}

// Removes the quit message a destroyed main window posts, so it cannot end the
// loop of a later test.
bool takeQuitMessage(int* code) {
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            *code = static_cast<int>(msg.wParam);
        } else {
            DispatchMessageW(&msg);
        }
    }
    return quit;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        config().clear();
        program().configFile = tempConfigFile();
        platform().files->remove(program().configFile);
    }
    void TearDown() override {
        if (HWND window = mainWindow().window) DestroyWindow(window);
        int code = 0;
        takeQuitMessage(&code);
        platform().files->remove(program().configFile);
    }
    HWND create(const char* windowOption, int showCommand) {
        config().at("options.window").setValue(windowOption);
        if (!createMainWindow(GetModuleHandleW(nullptr), showCommand)) return nullptr;
        return mainWindow().window;
    }
};

struct PlacementCase {
    const char* description;
    const char* windowOption;
    int showCommand;
    RECT normal;   // left, top, right, bottom; {0,0,0,0}: 640 x 480 centred
    bool zoomed, iconic;
};

const PlacementCase kPlacementCases[] = {
    {"stored rectangle", "100,120,500,400", SW_SHOWNORMAL, {100, 120, 600, 520}, false, false},
    {"missing value is centred", "", SW_SHOWDEFAULT, {}, false, false},
    {"zero width is centred", "10,10,0,300", SW_SHOWNORMAL, {}, false, false},
    {"negative height is centred", "10,10,300,-5", SW_SHOWNORMAL, {}, false, false},
    {"maximized with the default show command", "100,120,500,400,maximized", SW_SHOWDEFAULT,
     {100, 120, 600, 520}, true, false},
    {"maximized ignored with another show command", "100,120,500,400,maximized", SW_SHOWNORMAL,
     {100, 120, 600, 520}, false, false},
    {"minimized with the default show command", "100,120,500,400,minimized", SW_SHOWDEFAULT,
     {100, 120, 600, 520}, false, true},
    {"both flags: maximized wins", "100,120,500,400,maximized,minimized", SW_SHOWDEFAULT,
     {100, 120, 600, 520}, true, false},
    {"--minimize", "100,120,500,400,maximized", SW_MINIMIZE, {100, 120, 600, 520}, false, true},
};

TEST_F(MainWindowTest, PlacementAndShowCommandFollowTheStoredOption) {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT centred = {(screenWidth - 640) / 2, (screenHeight - 480) / 2, 0, 0};
    centred.right = centred.left + 640;
    centred.bottom = centred.top + 480;
    for (const PlacementCase& c : kPlacementCases) {
        SCOPED_TRACE(c.description);
        HWND window = create(c.windowOption, c.showCommand);
        ASSERT_NE(window, nullptr);
        auto placement = readWindowPlacement(window);
        ASSERT_TRUE(placement.has_value());
        RECT expected = c.normal.right ? c.normal : centred;
        EXPECT_EQ(placement->left, expected.left);
        EXPECT_EQ(placement->top, expected.top);
        EXPECT_EQ(placement->width, expected.right - expected.left);
        EXPECT_EQ(placement->height, expected.bottom - expected.top);
        EXPECT_EQ(IsZoomed(window) != 0, c.zoomed);
        EXPECT_EQ(IsIconic(window) != 0, c.iconic);
        DestroyWindow(window);
        int code = -1;
        EXPECT_TRUE(takeQuitMessage(&code));
        EXPECT_EQ(code, 0);
    }
}

TEST_F(MainWindowTest, TitleIsTheProgramName) {
    HWND window = create("", SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    wchar_t title[64];
    GetWindowTextW(window, title, 64);
    EXPECT_EQ(narrow(title), "Selk IRC v" + programVersionText());
    wchar_t className[16];
    GetClassNameW(window, className, 16);
    EXPECT_STREQ(className, L"WCMAIN");
}

TEST_F(MainWindowTest, CloseStoresThePlacementSavesAndEndsTheLoop) {
    HWND window = create("100,120,500,400", SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(IsZoomed(window));
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(mainWindow().accelerators, nullptr);
    EXPECT_EQ(config().value("options.window"), "100,120,500,400,maximized");
    auto saved = readWholeFile(*platform().files, program().configFile, FileMode::read);
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("options.window = '100,120,500,400,maximized';"), std::string::npos) << *saved;
    EXPECT_EQ(runMessageLoop(), 0);
}

TEST_F(MainWindowTest, MinimisedMaximisedWindowStoresBothFlags) {
    HWND window = create("100,120,500,400", SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(window));
    ASSERT_TRUE(storeWindowPlacement(window, config()));
    EXPECT_EQ(config().value("options.window"), "100,120,500,400,maximized,minimized");
}

TEST_F(MainWindowTest, EndSessionClosesOnlyWhenTheSessionEnds) {
    HWND window = create("100,120,500,400", SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), 1);
    // Another program refused to end: this one goes on.
    EXPECT_EQ(SendMessageW(window, WM_ENDSESSION, FALSE, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(SendMessageW(window, WM_ENDSESSION, TRUE, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(platform().files->open(program().configFile, FileMode::read) != nullptr);
    int code = -1;
    EXPECT_TRUE(takeQuitMessage(&code));
    EXPECT_EQ(code, 0);
}

TEST(MessageLoop, ReturnsTheQuitCode) {
    PostQuitMessage(7);
    EXPECT_EQ(runMessageLoop(), 7);
}

TEST_F(MainWindowTest, LoopOffersKeysInTheMainWindowToItsAccelerators) {
    HWND main = create("", SW_SHOWNORMAL);
    ASSERT_NE(main, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SelkPlainWindow";
    RegisterClassW(&wc);
    HWND inside = CreateWindowW(L"SelkPlainWindow", L"", WS_CHILD, 0, 0, 10, 10, main, nullptr, wc.hInstance, nullptr);
    HWND other = CreateWindowW(L"SelkPlainWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(other, nullptr);
    test::MessageRecorder recorder({WM_SYSKEYDOWN, WM_COMMAND, kCommandMessage});
    for (HWND w : {main, inside, other}) recorder.watch(w);

    // Alt held down, as the accelerator table asks for Alt+S (settings, 5001).
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    constexpr LPARAM kAltContext = 1 << 29;
    PostMessageW(inside, WM_SYSKEYDOWN, 'S', kAltContext);   // in the table: the main window's
    PostMessageW(inside, WM_SYSKEYDOWN, 'Q', kAltContext);   // not in it
    PostMessageW(other, WM_SYSKEYDOWN, 'S', kAltContext);    // another window's own key
    PostQuitMessage(0);
    EXPECT_EQ(runMessageLoop(), 0);
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);

    // Alt+S in a child of the main window becomes the main window's command 5001
    // (sent, marked as coming from an accelerator), which asks for the settings
    // by posting the request; the other keys reach their windows.
    const ExpectedMessage kSettingsAsked[] = {
        {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(5001, 1), 0},
        {kCommandMessage, kPosted, 0, 0, "FIOP 0"},
    };
    const ExpectedMessage kOwnKey[] = {{WM_SYSKEYDOWN, kPosted | kWParam, 'Q'}};
    const ExpectedMessage kOtherWindowsKey[] = {{WM_SYSKEYDOWN, kPosted | kWParam, 'S'}};
    EXPECT_SEQUENCE(recorder.seen(main), kSettingsAsked);
    EXPECT_SEQUENCE(recorder.seen(inside), kOwnKey);
    EXPECT_SEQUENCE(recorder.seen(other), kOtherWindowsKey);
    DestroyWindow(other);
}

// The system hands out the quit whatever range a loop asks for: the loops that
// take only timers, characters or socket events leave it for the program's loop.
TEST(TakeMessage, LeavesTheQuitToTheProgramsLoop) {
    MSG msg;
    PostQuitMessage(7);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(takeMessage(msg, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_FALSE(takeMessage(msg, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_QS_POSTMESSAGE));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(WindowOption, TextRoundTrip) {
    struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"1,2,3,4", "1,2,3,4"},
        {"-8,-8,1296,1000,maximized", "-8,-8,1296,1000,maximized"},
        {"5,6,7,8,minimized", "5,6,7,8,minimized"},
        {"1,2", "1,2,0,0"},
        {"garbage", "0,0,0,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatWindowOption(parseWindowOption(c.text)), c.written) << c.text;
}

}  // namespace
}  // namespace selk
