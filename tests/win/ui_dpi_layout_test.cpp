// The windows at the DPI this test's prefix is set to (CTest runs it at 96, 144
// and 192; SELK_EXPECT_DPI says which): the main window's bars, panes and nick
// list, and every page of the settings dialog, have every control's text inside
// its rectangle and no two controls over each other; WM_DPICHANGED takes the
// suggested rectangle, lays everything out at the new DPI, and going back gives
// the same layout as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "chat/chat_window.h"
#include "chat/list_model.h"
#include "chat/window_list.h"
#include "config/config_store.h"
#include "dialog_driver.h"
#include "main_window_fixture.h"
#include "platform/window_messages.h"
#include "text/utf8.h"
#include "ui/chrome/menu_window.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_view_win32.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using namespace selk::test;

std::string narrow(const std::wstring& text) {
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring className(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT rectIn(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string describe(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

SIZE extentIn(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

// The height the text takes when the system wraps it at that width, and the
// widest line (a word longer than the width sticks out).
SIZE wrappedIn(HFONT font, const std::wstring& text, int width) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {r.right, r.bottom};
}

int lineHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

HFONT fontOf(HWND control) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return font ? font : dialogFont(control);
}

// What of a labelled control's text does not fit its client area, or "".
std::string clippedText(HWND control) {
    const std::wstring name = className(control);
    const std::wstring text = textOf(control);
    if (text.empty()) return {};
    RECT client{};
    GetClientRect(control, &client);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const HFONT font = fontOf(control);
    std::ostringstream fault;
    auto check = [&](int needWidth, int needHeight) {
        if (needWidth > client.right || needHeight > client.bottom)
            fault << narrow(name) << " \"" << narrow(text) << "\" needs " << needWidth << "x" << needHeight
                  << ", has " << client.right << "x" << client.bottom;
    };
    if (_wcsicmp(name.c_str(), L"button") == 0) {
        const LONG kind = style & BS_TYPEMASK;
        const SIZE size = extentIn(font, text);
        if (kind == BS_GROUPBOX) {
            check(size.cx + scale(control, 8), size.cy);
        } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
                   kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE) {
            const SkinBitmap* box = skinBitmap("checkbox");
            const int boxWidth = box && box->loaded ? box->width : GetSystemMetrics(SM_CXMENUCHECK);
            check(boxWidth + scale(control, 4) + size.cx, size.cy);
        } else {
            check(size.cx, size.cy);
        }
    } else if (_wcsicmp(name.c_str(), L"static") == 0) {
        const LONG kind = style & SS_TYPEMASK;
        if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) {
            const SIZE size = wrappedIn(font, text, client.right);
            check(size.cx, size.cy);
        } else if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) {
            const SIZE size = extentIn(font, text);
            check(size.cx, size.cy);
        }
    }
    return fault.str();
}

// Visible children of the parent that are controls (not pages), with their
// rectangles in the parent.
std::vector<std::pair<HWND, RECT>> shownControls(HWND parent) {
    std::vector<std::pair<HWND, RECT>> controls;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || className(child) == L"#32770") continue;
        controls.emplace_back(child, rectIn(child, parent));
    }
    return controls;
}

bool isGroupBox(HWND control) {
    return _wcsicmp(className(control).c_str(), L"button") == 0 &&
           (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Every clipped text and every pair of controls over each other (a group box
// holds others and is left out of the pairs).
std::vector<std::string> layoutFaults(HWND parent, const std::string& where) {
    std::vector<std::string> faults;
    const auto controls = shownControls(parent);
    RECT area{};
    GetClientRect(parent, &area);
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [control, rect] = controls[i];
        const std::string clipped = clippedText(control);
        if (!clipped.empty()) faults.push_back(where + ": " + clipped);
        RECT inside{};
        if (!IntersectRect(&inside, &rect, &area) || !EqualRect(&inside, &rect))
            faults.push_back(where + ": " + narrow(className(control)) + " \"" + narrow(textOf(control)) + "\" at " +
                             describe(rect) + " leaves " + describe(area));
        if (isGroupBox(control)) continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (isGroupBox(controls[j].first)) continue;
            RECT both{};
            if (IntersectRect(&both, &rect, &controls[j].second))
                faults.push_back(where + ": \"" + narrow(textOf(control)) + "\" " + describe(rect) + " and \"" +
                                 narrow(textOf(controls[j].first)) + "\" " + describe(controls[j].second) +
                                 " overlap");
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

// The entries of a menu or tab bar whose label does not fit the entry: the label
// is drawn below the entry's top slice, after its left slice and the icon column.
std::vector<std::string> menuFaults(HWND bar, const std::string& where) {
    std::vector<std::string> faults;
    const MenuWindow* menu = menuWindowOf(bar);
    if (!menu) return {where + ": no menu window"};
    const SkinBitmap* element = menu->entryElement;
    const int top = element ? element->top : 0;
    const int left = element ? element->left : 0;
    const int right = element ? element->right : 0;
    for (const MenuEntry& e : menu->entries) {
        const std::wstring label(e.label.begin(), e.label.end());
        const SIZE size = extentIn(menuFont(menu->kind, 0), label);
        const int icon = e.icon || (e.flags & kEntryIconColumn) ? menuIconSize() : 0;
        const int needWidth = left + icon + 2 + size.cx + right;
        const int needHeight = top + 1 + size.cy;
        if (needWidth > e.rect.right - e.rect.left || needHeight > e.rect.bottom - e.rect.top)
            faults.push_back(where + " \"" + narrow(label) + "\" needs " + std::to_string(needWidth) + "x" +
                             std::to_string(needHeight) + ", has " + describe(e.rect));
    }
    RECT client{};
    GetClientRect(bar, &client);
    for (const MenuEntry& e : menu->entries)
        if (e.rect.bottom > client.bottom) faults.push_back(where + ": an entry below the bar " + describe(e.rect));
    return faults;
}

unsigned expectedDpi() {
    const char* value = std::getenv("SELK_EXPECT_DPI");
    return value ? static_cast<unsigned>(std::atoi(value)) : 0;
}

TEST(DpiSystem, ThePrefixGivesTheDpiAsked) {
    if (!expectedDpi()) GTEST_SKIP() << "run without SELK_EXPECT_DPI";
    EXPECT_EQ(systemDpi(), expectedDpi());
    // The dialog font follows it: the system's own is -11 at 96 DPI.
    LOGFONTW font{};
    GetObjectW(dialogFont(systemDpi()), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(11, static_cast<int>(systemDpi()), 96));
}

class DpiLayoutTest : public MainWindowFixture {
protected:
    void SetUp() override {
        createWindowAndSession();
        if (HasFatalFailure()) return;
        channel = windows().open("#selk");
        pump();
        SendMessageW(window(), kSwitchMessage, static_cast<WPARAM>(channel->id()), 0);
        pump();
    }
    void TearDown() override { closeWindowAndSession(); }

    HWND nickList() const { return static_cast<ListViewWin32*>(channel->listBox())->window(); }
    HWND view() const { return viewOf(channel); }

    // The main window's faults at the DPI it is at now.
    std::vector<std::string> mainFaults() {
        std::vector<std::string> faults;
        const MainWindow& state = mainWindow();
        for (auto [bar, name] : {std::pair{state.menuBar, "menu bar"}, std::pair{state.tabStrip, "tab bar"}})
            for (const std::string& f : menuFaults(bar, name)) faults.push_back(f);
        const unsigned dpi = windowDpi(window());
        // The bars, the input line and the panes lie beside each other.
        std::vector<std::pair<std::string, HWND>> parts = {{"menu bar", state.menuBar},
                                                           {"tab bar", state.tabStrip},
                                                           {"input line", state.inputLine},
                                                           {"message view", view()},
                                                           {"nick list", nickList()}};
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                RECT a = rectIn(parts[i].second, window()), b = rectIn(parts[j].second, window()), both{};
                if (IntersectRect(&both, &a, &b))
                    faults.push_back(parts[i].first + " " + describe(a) + " and " + parts[j].first + " " +
                                     describe(b) + " overlap");
            }
        const RECT list = rectIn(nickList(), window());
        if (list.right - list.left != scaleToDpi(120, dpi))
            faults.push_back("the nick list is " + std::to_string(list.right - list.left) + " wide");
        // A row of the nick list holds a line of its font.
        const ListModel* rows = skinnedListModel(nickList());
        const int fontLine = lineHeight(fontOf(nickList()));
        if (!rows || rows->rowHeight() < fontLine)
            faults.push_back("a nick list row is lower than its font's " + std::to_string(fontLine));
        // The input line holds a line of the dialog font at its DPI.
        RECT input{};
        GetClientRect(state.inputLine, &input);
        if (input.bottom < lineHeight(dialogFont(dpi)))
            faults.push_back("the input line's " + std::to_string(input.bottom) + " pixels hold no line");
        return faults;
    }

    std::map<std::string, RECT> childRects() {
        const MainWindow& state = mainWindow();
        return {{"menu bar", rectIn(state.menuBar, window())},
                {"tab bar", rectIn(state.tabStrip, window())},
                {"input line", rectIn(state.inputLine, window())},
                {"message view", rectIn(view(), window())},
                {"nick list", rectIn(nickList(), window())}};
    }

    void changeDpi(unsigned dpi) {
        RECT now{};
        GetWindowRect(window(), &now);
        const unsigned from = windowDpi(window());
        suggested = {now.left, now.top, now.left + rescaleDpi(now.right - now.left, from, dpi),
                     now.top + rescaleDpi(now.bottom - now.top, from, dpi)};
        SendMessageW(window(), kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        pump();
    }

    static LONG inputTwips() {
        CHARFORMATW format{};
        format.cbSize = sizeof format;
        SendMessageW(mainWindow().inputLine, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        return format.yHeight;
    }

    ChatWindow* channel = nullptr;
    RECT suggested{};
};

TEST_F(DpiLayoutTest, MainWindowFitsItsTextAtTheSystemDpi) {
    EXPECT_EQ(windowDpi(window()), systemDpi());
    const std::vector<std::string> faults = mainFaults();
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(DpiLayoutTest, DpiChangeTakesTheSuggestedRectangleAndLaysOutAgain) {
    const unsigned start = windowDpi(window());
    const unsigned other = start == 192 ? 96 : 192;
    const std::map<std::string, RECT> before = childRects();
    LOGFONTW was{};
    GetObjectW(menuFont(kMenuBarKind, 0), sizeof was, &was);
    const LONG twipsBefore = inputTwips();
    ASSERT_GT(twipsBefore, 0);

    changeDpi(other);
    EXPECT_EQ(windowDpi(window()), other);
    RECT now{};
    GetWindowRect(window(), &now);
    EXPECT_TRUE(EqualRect(&now, &suggested)) << describe(now) << " for " << describe(suggested);
    LOGFONTW font{};
    GetObjectW(menuFont(kMenuBarKind, 0), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, rescaleDpi(was.lfHeight, start, other)) << "the menus' font at the new DPI";
    EXPECT_EQ(SendMessageW(nickList(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(dialogFont(other)));
    // The input line's text, which the field shows at the system DPI, is made
    // for the new one, and its line holds it.
    EXPECT_EQ(inputTwips(), rescaleDpi(twipsBefore, start, other));
    RECT input{};
    GetClientRect(mainWindow().inputLine, &input);
    EXPECT_GE(input.bottom, MulDiv(inputTwips(), static_cast<int>(systemDpi()), 1440))
        << "the input line is lower than its text";
    std::vector<std::string> faults = mainFaults();
    EXPECT_TRUE(faults.empty()) << "at " << other << " DPI:\n" << joined(faults);

    changeDpi(start);
    EXPECT_EQ(inputTwips(), twipsBefore);
    const std::map<std::string, RECT> after = childRects();
    for (const auto& [name, rect] : before)
        EXPECT_TRUE(EqualRect(&rect, &after.at(name)))
            << name << " was " << describe(rect) << ", is " << describe(after.at(name)) << " after the round trip";
}

// The settings dialog, page by page, as its templates and the skin make it.
class DpiSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installPromptClasses());
        readBuiltinDefaults(config());
        config().at("options.theme").setValue("builtin");
        ASSERT_NE(loadStartupSkin(config()), StartupSkin::unusable);
        loadSkinResources();
    }
    void TearDown() override {
        removePromptClasses();
        freeSkinResources();
        freeCurrentSkinArchive();
    }
};

TEST_F(DpiSettingsTest, EveryPageFitsItsTextAndNoControlsOverlap) {
    std::vector<std::string> faults;
    std::vector<std::string> seen;
    SettingsHooks hooks;
    driveDialog({[&](HWND dialog) {
                     for (const std::string& f : layoutFaults(dialog, "the dialog")) faults.push_back(f);
                     HWND list = GetDlgItem(dialog, 20532);
                     const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
                     for (LRESULT i = 0; i < count; ++i) {
                         char caption[128] = {};
                         SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(caption));
                         SendMessageW(list, LB_SETCURSEL, i, 0);
                         SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(20532, LBN_SELCHANGE),
                                      reinterpret_cast<LPARAM>(list));
                         for (HWND page = GetWindow(dialog, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
                             if (className(page) == L"#32770" && IsWindowVisible(page)) {
                                 seen.emplace_back(caption);
                                 for (const std::string& f : layoutFaults(page, caption)) faults.push_back(f);
                             }
                     }
                     click(dialog, IDCANCEL);
                 }},
                [&] { return runSettingsDialog(nullptr, 0, hooks); });
    EXPECT_EQ(seen.size(), 8u) << "every page was shown";
    EXPECT_TRUE(faults.empty()) << "at " << systemDpi() << " DPI:\n" << joined(faults);
}

}  // namespace
}  // namespace selk
