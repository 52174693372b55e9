// Switching skins while the program runs, on the real main window with its bars,
// input line and chat panes: after a switch the window looks exactly like one
// started with the new skin, the classes carry the new program icons, a rejected
// skin leaves everything as it was, and switching back and forth leaks nothing.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/client_session.h"
#include "app/main_window.h"
#include "app/switch_theme.h"
#include "beside_program.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "config/config_text.h"
#include "main_window_fixture.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "skin/tray_frames.h"
#include "ui/chrome/main_frame.h"
#include "ui/chrome/menu_window.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::pump;

using test::besideProgram;

// A message box would wait for a click that never comes: record it instead.
struct RecordedBoxes final : MessageBoxes {
    std::vector<std::string> texts;
    int show(std::string_view text, std::string_view, unsigned) override {
        texts.emplace_back(text);
        return IDOK;
    }
};

// The GDI objects of this process. Wine answers GetGuiResources with 0; its
// handle table sits where Windows keeps its shared one (the PEB's
// GdiSharedHandleTable), an entry per handle with a non-zero type while in use.
int gdiObjects() {
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(n);
    struct Entry {
        uint64_t object;
        uint32_t owner;
        uint16_t unique;
        uint8_t type;
        uint8_t flags;
        uint64_t user;
    };
    static_assert(sizeof(Entry) == 24);
    constexpr size_t kTableOffset = 0xF8;
    constexpr int kEntries = 0x10000;
    auto peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    auto table = *reinterpret_cast<const Entry* const*>(peb + kTableOffset);
    if (!table) return -1;
    int n = 0;
    for (int i = 0; i < kEntries; ++i) n += table[i].type != 0;
    return n;
}

// The pixels of a screen rectangle, or of an icon drawn on a fixed ground.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> bits;
    uint32_t at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
};

template <typename Draw>
Pixels drawn(int width, int height, Draw draw) {
    Pixels p{width, height, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    p.bits.assign(first, first + static_cast<size_t>(width) * height);
    for (uint32_t& bit : p.bits) bit &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return p;
}

Pixels screenOf(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    RECT r{};
    GetWindowRect(window, &r);
    return drawn(r.right - r.left, r.bottom - r.top, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
}

Pixels iconPixels(HICON icon, int size) {
    return drawn(size, size, [&](HDC dc) {
        HBRUSH ground = CreateSolidBrush(RGB(10, 120, 40));
        RECT all{0, 0, size, size};
        FillRect(dc, &all, ground);
        DeleteObject(ground);
        if (icon) DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    });
}

HICON classIcon(HWND window, int index) { return reinterpret_cast<HICON>(GetClassLongPtrW(window, index)); }

// The program icon the current skin asks for, drawn.
Pixels expectedProgramIcon(const char* key, int size) {
    const ConfigNode* node = config().find(key);
    HICON icon = makeProgramIcon(node ? node->intValue() : 0, size);
    Pixels p = iconPixels(icon, size);
    if (icon) DestroyIcon(icon);
    return p;
}

// Pixels that differ, outside the rectangle (window coordinates) left out.
int differences(const Pixels& a, const Pixels& b, const RECT& skip) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const bool skipped = x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom;
            n += !skipped && a.at(x, y) != b.at(x, y);
        }
    return n;
}

// The session-start lines of two runs show the same time.
struct FixedClock final : Clock {
    uint32_t tickCount() override { return GetTickCount(); }
    CalendarTime localTime() override { return {2026, 12, 22, 2, 6, 30, 0, 0}; }
    CalendarTime utcTime() override { return localTime(); }
};

std::string selkSkin() { return besideProgram(L"Selk.osk"); }

class SwitchThemeTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NE(GetFileAttributesW(widen(selkSkin()).c_str()), INVALID_FILE_ATTRIBUTES)
            << "the build puts Selk.osk beside the tests";
        saved = platform().messageBoxes;
        platform().messageBoxes = &boxes;
        savedClock = platform().clock;
        platform().clock = &clock;
    }
    void TearDown() override {
        stop();
        platform().messageBoxes = saved;
        platform().clock = savedClock;
    }

    // The program as start-up leaves it with that skin: the skin, its resources,
    // the main window with a channel beside the status window.
    void start(const std::string& theme) {
        config().removeTop("skin");
        config().at("options.theme").setValue(theme);
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
        buildMenuFonts();
        createWindowAndSession();
        ChatWindow* status = session().windows->status();
        status->printString(kMessageSystem, 16454);
        pump();
        ChatWindow* channel = session().windows->open("#selk");
        channel->printMessage("hello", "bob");
        pump();
        SendMessageW(mainWindow().window, kSwitchMessage, static_cast<WPARAM>(channel->id()), 0);
        SetForegroundWindow(mainWindow().window);
        pump();
    }
    void stop() { closeWindowAndSession(); }

    ThemeSwitchWindows targets(std::vector<HWND> others = {}) {
        ThemeSwitchWindows w;
        w.topLevel = {mainWindow().window};
        w.topLevel.insert(w.topLevel.end(), others.begin(), others.end());
        w.menuBar = mainWindow().menuBar;
        w.tabStrip = mainWindow().tabStrip;
        w.inputLine = mainWindow().inputLine;
        w.chatWindows = session().windows;
        w.readSkinSettings = applyLayout;
        return w;
    }
    bool switchTo(const std::string& theme, std::vector<HWND> others = {}) {
        config().at("options.theme").setValue(theme);
        ThemeSwitchWindows w = targets(std::move(others));
        bool done = switchTheme(w);
        mainWindow().inputLine = w.inputLine;
        pump();
        SetForegroundWindow(mainWindow().window);
        pump();
        return done;
    }

    // The input line's text area, where the caret blinks.
    RECT caretArea() const {
        RECT r{}, frame{};
        GetClientRect(mainWindow().inputLine, &r);
        MapWindowPoints(mainWindow().inputLine, nullptr, reinterpret_cast<POINT*>(&r), 2);
        GetWindowRect(window(), &frame);
        OffsetRect(&r, -frame.left, -frame.top);
        return r;
    }

    HRGN region() const {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(window(), rgn);
        return rgn;
    }

    RecordedBoxes boxes;
    MessageBoxes* saved = nullptr;
    FixedClock clock;
    Clock* savedClock = nullptr;
};

// Each switch is compared with a window started with the skin switched to.
TEST_F(SwitchThemeTest, SwitchedWindowLooksLikeOneStartedWithTheNewSkin) {
    const std::string skins[] = {selkSkin(), "builtin"};
    Pixels fresh[2];
    HRGN freshRegion[2];
    for (int i = 0; i < 2; ++i) {
        start(skins[i]);
        fresh[i] = screenOf(window());
        freshRegion[i] = region();
        stop();
    }
    // Otherwise the comparison would prove nothing.
    ASSERT_GT(differences(fresh[0], fresh[1], RECT{}), fresh[0].width * fresh[0].height / 20);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(skins[i]);
        start(skins[1 - i]);
        ASSERT_TRUE(switchTo(skins[i]));
        // The frame is drawn active again, as the window is.
        EXPECT_TRUE(mainFrame().active);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_TRUE(IsWindowVisible(window()));
        Pixels switched = screenOf(window());
        EXPECT_EQ(differences(switched, fresh[i], caretArea()), 0);
        HRGN now = region();
        EXPECT_TRUE(EqualRgn(now, freshRegion[i]));
        DeleteObject(now);
        stop();
    }
    for (HRGN rgn : freshRegion) DeleteObject(rgn);
}

// The status window is hidden behind the channel at the switch: it takes the new
// skin's frame when it is shown, and looks like the status window of a window
// started with that skin.
TEST_F(SwitchThemeTest, APaneHiddenAtTheSwitchTakesTheNewSkinWhenShown) {
    const std::string skins[] = {selkSkin(), "builtin"};
    auto showStatus = [] {
        SendMessageW(mainWindow().window, kSwitchMessage, static_cast<WPARAM>(session().windows->status()->id()), 0);
        pump();
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(skins[i]);
        start(skins[i]);
        showStatus();
        const Pixels fresh = screenOf(window());
        stop();
        start(skins[1 - i]);
        ASSERT_TRUE(switchTo(skins[i]));
        showStatus();
        EXPECT_EQ(differences(screenOf(window()), fresh, caretArea()), 0);
        stop();
    }
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND plainWindow(const wchar_t* className, int showCommand) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    HWND w = CreateWindowW(className, L"", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr, nullptr,
                           wc.hInstance, nullptr);
    if (w && showCommand != SW_HIDE) ShowWindow(w, showCommand);
    return w;
}

TEST_F(SwitchThemeTest, ClassesTakeTheNewProgramIconsAndWindowsComeBackAsTheyWere) {
    start("builtin");
    HWND maximised = plainWindow(L"SelkSwitchMaximised", SW_SHOWMAXIMIZED);
    HWND hidden = plainWindow(L"SelkSwitchHidden", SW_HIDE);
    HWND minimised = plainWindow(L"SelkSwitchMinimised", SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(maximised && hidden && minimised);
    std::vector<Pixels> bigIcons;
    for (const std::string& theme : {selkSkin(), std::string("builtin")}) {
        SCOPED_TRACE(theme);
        ASSERT_TRUE(switchTo(theme, {maximised, hidden, minimised}));
        const Pixels big = expectedProgramIcon("skin.icons.program.big", 32);
        bigIcons.push_back(big);
        const Pixels small = expectedProgramIcon("skin.icons.program.small", 16);
        for (HWND w : {window(), maximised, hidden}) {
            EXPECT_EQ(iconPixels(classIcon(w, GCLP_HICON), 32).bits, big.bits);
            // The main window's small icon is the tray's current frame from the
            // first tick on; the others keep the program's.
            if (w != window()) { EXPECT_EQ(iconPixels(classIcon(w, GCLP_HICONSM), 16).bits, small.bits); }
        }
        // The tray frames are the new skin's: "36" for Selk.osk, "32,34" built in.
        EXPECT_EQ(trayFrames(kTrayDisconnected).size(), theme == "builtin" ? 2u : 1u);
        EXPECT_TRUE(IsWindowVisible(maximised));
        EXPECT_TRUE(IsZoomed(maximised));
        EXPECT_FALSE(IsWindowVisible(hidden));
        EXPECT_TRUE(IsWindowVisible(minimised));
        EXPECT_TRUE(IsIconic(minimised));
        EXPECT_TRUE(IsWindowVisible(window()));
        EXPECT_FALSE(IsZoomed(window()));
    }
    // The two skins' icons differ, so each switch had something to change.
    EXPECT_NE(bigIcons[0].bits, bigIcons[1].bits);
    DestroyWindow(maximised);
    DestroyWindow(hidden);
    DestroyWindow(minimised);
}

INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A dialog of the system's dialog class (skinned by the control classes), owned
// by the main window, with one button.
HWND ownedDialog(HWND owner) {
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title[1];
    } form{};
    form.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    form.header.cx = 160;
    form.header.cy = 80;
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &form.header, owner, plainDialogProc, 0);
    if (!dialog) return nullptr;
    CreateWindowW(L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, dialog, nullptr,
                  GetModuleHandleW(nullptr), nullptr);
    ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// As the settings dialog calls it: itself in front of the disabled main window.
TEST_F(SwitchThemeTest, ModalDialogStaysInFrontWithTheNewFrame) {
    start("builtin");
    HWND dialog = ownedDialog(window());
    ASSERT_NE(dialog, nullptr);
    EnableWindow(window(), FALSE);
    SetForegroundWindow(dialog);
    pump();
    ASSERT_EQ(GetActiveWindow(), dialog);

    config().at("options.theme").setValue(selkSkin());
    ThemeSwitchWindows w = targets();
    w.topLevel = {dialog, window()};
    ASSERT_TRUE(switchTheme(w));
    mainWindow().inputLine = w.inputLine;
    pump();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_FALSE(IsWindowEnabled(window()));
    EXPECT_EQ(GetActiveWindow(), dialog);
    RECT r{}, client{};
    GetWindowRect(dialog, &r);
    GetClientRect(dialog, &client);
    const SkinBitmap* frame = skinBitmap("dialog");
    ASSERT_TRUE(frame && frame->loaded);
    EXPECT_EQ(r.right - r.left - client.right, frame->left + frame->right);
    EXPECT_EQ(r.bottom - r.top - client.bottom, frame->top + frame->bottom);
    const Pixels big = expectedProgramIcon("skin.icons.program.big", 32);
    EXPECT_EQ(iconPixels(classIcon(dialog, GCLP_HICON), 32).bits, big.bits);

    EnableWindow(window(), TRUE);
    DestroyWindow(dialog);
}

TEST_F(SwitchThemeTest, MaximisedMainWindowStaysMaximisedWithItsFrame) {
    start("builtin");
    ShowWindow(window(), SW_SHOWMAXIMIZED);
    pump();
    ASSERT_TRUE(switchTo(selkSkin()));
    EXPECT_TRUE(IsZoomed(window()));
    RECT r{}, client{};
    GetWindowRect(window(), &r);
    GetClientRect(window(), &client);
    const SkinBitmap* main = skinBitmap("main");
    // The client area sits inside the new frame's margins.
    EXPECT_EQ(r.right - r.left - client.right, main->left + main->right);
    EXPECT_EQ(r.bottom - r.top - client.bottom, main->top + main->bottom);
}

TEST_F(SwitchThemeTest, SelectingTheCurrentSkinChangesNothing) {
    start(selkSkin());
    SkinArchive* archive = currentSkinArchive();
    HICON big = classIcon(window(), GCLP_HICON);
    HBITMAP menu = skinBitmap("menu")->image;
    ThemeSwitchWindows w = targets();
    EXPECT_TRUE(switchTheme(w));
    EXPECT_EQ(currentSkinArchive(), archive);
    EXPECT_EQ(classIcon(window(), GCLP_HICON), big);
    EXPECT_EQ(skinBitmap("menu")->image, menu);
    EXPECT_TRUE(boxes.texts.empty());
}

void writeFile(const std::wstring& path, std::string_view content) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
}

TEST_F(SwitchThemeTest, RejectedSkinChangesNothing) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"selk_switch_rejected";
    CreateDirectoryW(folder.c_str(), nullptr);
    writeFile(folder + L"\\layout.cfg", "info.format = '1';\nmain.layout = 'channel';\n");

    start(selkSkin());
    const Pixels before = screenOf(window());
    HRGN regionBefore = region();
    const std::string skinBefore = writeConfigText(config());
    SkinArchive* archive = currentSkinArchive();
    HICON big = classIcon(window(), GCLP_HICON);
    HBITMAP menu = skinBitmap("menu")->image;
    const int objects = gdiObjects();

    for (const std::wstring& theme : {folder, folder + L"\\none.osk"}) {
        SCOPED_TRACE(narrow(theme));
        boxes.texts.clear();
        EXPECT_FALSE(switchTo(narrow(theme)));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "поврежденный skin файл");
        EXPECT_EQ(currentSkinArchive(), archive);
        EXPECT_EQ(skinBitmap("menu")->image, menu);
        EXPECT_EQ(classIcon(window(), GCLP_HICON), big);
        // Only options.theme differs: the dialog stored the new name.
        config().at("options.theme").setValue(selkSkin());
        EXPECT_EQ(writeConfigText(config()), skinBefore);
        EXPECT_EQ(differences(screenOf(window()), before, caretArea()), 0);
        HRGN now = region();
        EXPECT_TRUE(EqualRgn(now, regionBefore));
        DeleteObject(now);
        EXPECT_EQ(gdiObjects(), objects);
    }
    DeleteObject(regionBefore);
    DeleteFileW((folder + L"\\layout.cfg").c_str());
    RemoveDirectoryW(folder.c_str());
}

int pixelsOf(const Pixels& p, COLORREF colour) {
    const uint32_t bits = GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    int n = 0;
    for (uint32_t bit : p.bits) n += bit == bits;
    return n;
}

// A skin of colours only: no element has a bitmap, so nothing of the frames is
// drawn, and the chat views show the skin's backgrounds and message colour.
TEST_F(SwitchThemeTest, ChatViewsTakeTheNewBackgroundsAndMessageColours) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"selk_switch_colours";
    CreateDirectoryW(folder.c_str(), nullptr);
    writeFile(folder + L"\\layout.cfg",
              "info.format = '2';\nmain.layout = 'menu:tab:channel:input';\n"
              "swnd.color.background = '#405060';\ncwnd.color.background = '#203040';\n"
              "message = '#F0E000';\n");
    start(narrow(folder));
    const Pixels fresh = screenOf(window());
    stop();
    start("builtin");
    ASSERT_TRUE(switchTo(narrow(folder)));
    // No pane keeps the shape the built-in skin's frames gave it.
    EXPECT_EQ(differences(screenOf(window()), fresh, caretArea()), 0);
    ChatWindow* channel = session().windows->find("#selk");
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(session().windows->current(), channel);
    Pixels view = screenOf(viewOf(channel));
    EXPECT_EQ(view.at(view.width / 2, view.height / 2), 0x203040u);
    EXPECT_GT(pixelsOf(view, RGB(0xF0, 0xE0, 0x00)), 0) << "the stored line in the new message colour";

    ChatWindow* status = session().windows->status();
    SendMessageW(window(), kSwitchMessage, static_cast<WPARAM>(status->id()), 0);
    pump();
    view = screenOf(viewOf(status));
    EXPECT_EQ(view.at(view.width / 2, view.height / 2), 0x405060u);

    // And back: the built-in skin's white, its frames drawn again.
    ASSERT_TRUE(switchTo("builtin"));
    view = screenOf(viewOf(status));
    EXPECT_EQ(view.at(view.width / 2, view.height / 2), 0xFFFFFFu);
    EXPECT_EQ(pixelsOf(view, RGB(0x40, 0x50, 0x60)), 0);
    DeleteFileW((folder + L"\\layout.cfg").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(SwitchThemeTest, SwitchingBackAndForthLeaksNoGdiObjects) {
    start("builtin");
    ASSERT_GT(gdiObjects(), 0);
    // The first round lets the system make what it keeps for the process.
    ASSERT_TRUE(switchTo(selkSkin()));
    ASSERT_TRUE(switchTo("builtin"));
    const int settled = gdiObjects();
    // The tray's ticks put its frames in place of the main window's small class
    // icon; the program icon they displace must still be freed.
    auto trayTicks = [this] {
        for (int i = 0; i < 3; ++i) SendMessageW(window(), WM_TIMER, kTrayTimer, 0);
    };
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(switchTo(selkSkin()));
        trayTicks();
        ASSERT_TRUE(switchTo("builtin"));
        trayTicks();
        EXPECT_EQ(gdiObjects(), settled) << "round " << round;
    }
}

}  // namespace
}  // namespace selk
