// The skinned dialog class in process with the built-in skin: a dialog keeps its
// client area where the system frame put it, takes its texts from the string
// table, is dragged from anywhere, remembers its inactive look, tiles its
// background and hands out the dialog colours.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "config/config_node.h"
#include "skin/theme_loading.h"
#include "platform/win32/wide.h"
#include "text/string_table.h"
#include "ui/chrome/dialog_frame.h"
#include "ui/skin/skin_resources_win32.h"
#include "update/program_version.h"

namespace selk {
namespace {

// A dialog template in memory: the header, then each control.
class Template {
public:
    Template(DWORD style, const wchar_t* caption, short cx, short cy) {
        add(LOWORD(style)), add(HIWORD(style));
        add(0), add(0);      // extended style
        countAt_ = words_.size();
        add(0);              // item count
        add(10), add(10), add(static_cast<WORD>(cx)), add(static_cast<WORD>(cy));
        add(0), add(0);      // no menu, the dialog class
        text(caption);
    }
    void control(WORD id, const wchar_t* className, const wchar_t* caption, short x, short y, short cx,
                 short cy, DWORD style = 0) {
        while (words_.size() % 2) add(0);   // DWORD alignment
        style |= WS_CHILD | WS_VISIBLE;
        add(LOWORD(style)), add(HIWORD(style));
        add(0), add(0);
        add(static_cast<WORD>(x)), add(static_cast<WORD>(y)), add(static_cast<WORD>(cx)),
            add(static_cast<WORD>(cy));
        add(id);
        text(className);
        text(caption);
        add(0);              // no creation data
        ++words_[countAt_];
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void add(WORD w) { words_.push_back(w); }
    void text(const wchar_t* s) {
        for (; *s; ++s) add(*s);
        add(0);
    }
    std::vector<WORD> words_;
    size_t countAt_ = 0;
};

INT_PTR CALLBACK emptyDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

std::wstring textOf(HWND window) {
    wchar_t text[256];
    GetWindowTextW(window, text, 256);
    return text;
}

// The dialog class procedure is replaced through a window of the class.
void setDialogClassProc(WNDPROC proc, const Template& tmpl) {
    HWND probe = CreateDialogIndirectW(GetModuleHandleW(nullptr), tmpl.get(), nullptr, emptyDialogProc);
    SetClassLongPtrW(probe, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    DestroyWindow(probe);
}

class FramesDialogFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        config().at("options.theme").setValue("builtin");
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
    }
    static void TearDownTestSuite() {
        freeSkinResources();
        freeCurrentSkinArchive();
        config().clear();
    }
    void SetUp() override {
        tmpl.control(16454, L"static", L"by identifier", 5, 5, 80, 10);
        tmpl.control(3001, L"static", L"16456", 5, 20, 80, 10);
        tmpl.control(3002, L"button", L"keep", 5, 35, 40, 14);
        tmpl.control(3003, L"button", L"16456 x", 50, 35, 40, 14);
        setDialogClassProc(dialogFrameProc, tmpl);
    }
    void TearDown() override {
        setDialogClassProc(DefDlgProcW, tmpl);
        for (HWND w : dialogs) DestroyWindow(w);
    }
    HWND open(const Template& t) {
        HWND w = CreateDialogIndirectW(GetModuleHandleW(nullptr), t.get(), nullptr, emptyDialogProc);
        dialogs.push_back(w);
        return w;
    }

    Template tmpl{kDialogStyle, L"16456", 120, 60};
    std::vector<HWND> dialogs;
};

TEST_F(FramesDialogFrameTest, TheClientAreaStaysWhereTheSystemFramePutIt) {
    // The oracle: the same template with the system's own frame.
    setDialogClassProc(DefDlgProcW, tmpl);
    HWND plain = open(tmpl);
    setDialogClassProc(dialogFrameProc, tmpl);
    HWND skinned = open(tmpl);
    RECT plainClient, skinnedClient;
    GetClientRect(plain, &plainClient);
    GetClientRect(skinned, &skinnedClient);
    EXPECT_EQ(skinnedClient.right, plainClient.right);
    EXPECT_EQ(skinnedClient.bottom, plainClient.bottom);
    POINT plainOrigin{0, 0}, skinnedOrigin{0, 0};
    ClientToScreen(plain, &plainOrigin);
    ClientToScreen(skinned, &skinnedOrigin);
    EXPECT_EQ(skinnedOrigin.x, plainOrigin.x);
    EXPECT_EQ(skinnedOrigin.y, plainOrigin.y);
    // The frame around it is the skin's.
    RECT outer;
    GetWindowRect(skinned, &outer);
    EXPECT_EQ(skinnedOrigin.x - outer.left, config().at("skin.dialog.left").intValue());
    EXPECT_EQ(skinnedOrigin.y - outer.top, config().at("skin.dialog.top").intValue());
}

TEST_F(FramesDialogFrameTest, TextsComeFromTheStringTableByIdentifierOrByTheirNumber) {
    ASSERT_TRUE(loadString(3001).empty() && loadString(3002).empty() && loadString(3003).empty());
    HWND dialog = open(tmpl);
    EXPECT_EQ(narrow(textOf(GetDlgItem(dialog, 16454))), "Selk IRC v" + programVersionText());
    EXPECT_EQ(textOf(GetDlgItem(dialog, 3001)), L"Ошибка");
    EXPECT_EQ(textOf(GetDlgItem(dialog, 3002)), L"keep");
    EXPECT_EQ(textOf(GetDlgItem(dialog, 3003)), L"16456 x");   // not a number as a whole
    EXPECT_EQ(textOf(dialog), L"Ошибка");
}

TEST_F(FramesDialogFrameTest, DraggedFromAnywhereInactiveLookRemembered) {
    HWND dialog = open(tmpl);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 1)), HTCAPTION);
    EXPECT_EQ(SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(r.right - 2, r.bottom - 2)), HTCAPTION);

    char key[64];
    wsprintfA(key, "volatile.hwnd-%x.inactive", static_cast<unsigned>(reinterpret_cast<uintptr_t>(dialog)));
    SendMessageW(dialog, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(config().value(key), "1");
    SendMessageW(dialog, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(config().value(key), "0");

    // A page inside a dialog lets the mouse through to its parent.
    Template page(WS_CHILD | WS_VISIBLE | DS_CONTROL, L"", 50, 30);
    HWND child = CreateDialogIndirectW(GetModuleHandleW(nullptr), page.get(), dialog, emptyDialogProc);
    EXPECT_EQ(SendMessageW(child, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST_F(FramesDialogFrameTest, BackgroundTilesTheCentreCellAndStaticsGetTheDialogColours) {
    HWND dialog = open(tmpl);
    RECT client;
    GetClientRect(dialog, &client);
    HDC screen = GetDC(nullptr);
    auto picture = [&](auto draw) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        draw(dc);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; y += 3)
            for (int x = 0; x < client.right; x += 3) pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    };
    const SkinBitmap* element = skinBitmap("dialog");
    ASSERT_GT(element->center, 0);
    const auto erased = picture([&](HDC dc) {
        EXPECT_EQ(SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    });
    const auto tiled = picture([&](HDC dc) {
        for (int x = 0; x < client.right; x += element->center)
            for (int y = 0; y < client.bottom; y += element->middle)
                element->drawPart(dc, x, y, element->left, element->top, element->center, element->middle);
    });
    EXPECT_EQ(erased, tiled);

    HDC dc = CreateCompatibleDC(screen);
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0),
              reinterpret_cast<LRESULT>(skinBrush(kColorDialog)));
    EXPECT_EQ(GetTextColor(dc), skinColors()[kColorDialog].text);
    EXPECT_EQ(GetBkColor(dc), skinColors()[kColorDialog].background);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace selk
