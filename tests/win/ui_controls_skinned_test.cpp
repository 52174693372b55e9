// The skinned "button" and "static" classes in process, with the built-in skin:
// which skin cell each look draws, the mouse sequences that click or not, the
// keyboard doing nothing, group boxes and statics letting clicks through, and
// static texts wrapped, clipped and framed.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "message_sequence.h"
#include "portable_ui/frame/button_rules.h"
#include "skin/theme_loading.h"
#include "ui/controls/control_classes.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

using test::ExpectedMessage;
using test::kLParam;
using test::kSent;
using test::kWParam;

HBRUSH parentBrush = nullptr;   // the parent's answer to WM_CTLCOLORSTATIC

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(parentBrush);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The notification a control sends its parent while it handles the mouse.
ExpectedMessage notified(HWND control, int id, int code) {
    return {WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control)};
}

// A screen-compatible picture of w x h pixels to paint into and compare.
class Picture {
public:
    Picture(int width, int height, COLORREF ground = RGB(1, 2, 3)) : width_(width), height_(height) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(ground);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Picture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(GetPixel(dc_, x, y));
        return out;
    }
    // Pixels unlike the ground inside the rectangle.
    int inked(const RECT& r, COLORREF ground) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(dc_, x, y) != ground;
        return n;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

constexpr int kWidth = 80, kHeight = 24;

std::vector<COLORREF> printed(HWND control) {
    Picture picture(kWidth, kHeight);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc()), PRF_CLIENT);
    return picture.pixels();
}

// What a push button in that state row draws with no text and no focus.
std::vector<COLORREF> pushButtonRow(int row) {
    Picture picture(kWidth, kHeight);
    SkinBitmap* element = skinBitmap("Button");
    element->stateOffset = row * element->height;
    element->drawFrame(picture.dc(), RECT{0, 0, kWidth, kHeight}, true);
    return picture.pixels();
}

std::vector<COLORREF> checkBoxCell(int row, bool checked) {
    Picture picture(kWidth, kHeight);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(picture.dc(), &all, skinBrush(kColorDialog));
    const SkinBitmap* element = skinBitmap("checkbox");
    element->drawPart(picture.dc(), 0, (kHeight - element->height) / 2, (checked ? 0 : 1) * element->width,
                      row * element->height, element->width, element->height);
    return picture.pixels();
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

class FramesControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadLibraryW(L"RICHED20.DLL");
        config().at("options.theme").setValue("builtin");
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
        installControlClasses(GetModuleHandleW(nullptr));
        WNDCLASSW wc{};
        wc.lpfnWndProc = parentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FramesTestParent";
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() {
        restoreControlClasses();
        freeSkinResources();
        freeCurrentSkinArchive();
        config().clear();
    }
    void SetUp() override {
        parentBrush = nullptr;
        parent = CreateWindowExW(0, L"FramesTestParent", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(parent);
        recorder.watch(parent);
    }
    void TearDown() override {
        DestroyWindow(parent);
        if (brush) DeleteObject(brush);
    }
    HWND make(const wchar_t* className, DWORD style, const wchar_t* text = L"", int id = 101,
              RECT place = {10, 10, 10 + kWidth, 10 + kHeight}) {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                               nullptr);
    }

    HWND parent = nullptr;
    HBRUSH brush = nullptr;
    test::MessageRecorder recorder{{WM_COMMAND}};
};

// A look made by messages, and the row a push button and a check box show for it.
struct LookCase {
    const char* description;
    std::function<void(HWND)> make;
    int pushRow;
    int checkRow;
};

TEST_F(FramesControlsTest, EachLookDrawsItsSkinRow) {
    // The test only means something when the rows differ.
    ASSERT_NE(pushButtonRow(0), pushButtonRow(2));
    ASSERT_NE(checkBoxCell(0, false), checkBoxCell(3, false));
    const LookCase cases[] = {
        {"plain", [](HWND) {}, 0, 0},
        {"hover", [](HWND w) { SendMessageW(w, WM_MOUSEMOVE, 0, at(5, 5)); }, 1, 1},
        {"pushed", [](HWND w) { SendMessageW(w, BM_SETSTATE, 4, 0); }, 2, 2},
        {"disabled", [](HWND w) { EnableWindow(w, FALSE); }, 3, 3},
        {"disabled and pushed",
         [](HWND w) {
             EnableWindow(w, FALSE);
             SendMessageW(w, BM_SETSTATE, 4, 0);
         },
         2, 3},
    };
    for (const LookCase& c : cases) {
        HWND push = make(L"button", BS_PUSHBUTTON);
        c.make(push);
        EXPECT_EQ(printed(push), pushButtonRow(c.pushRow)) << c.description;
        DestroyWindow(push);
        HWND check = make(L"button", BS_CHECKBOX);
        c.make(check);
        EXPECT_EQ(printed(check), checkBoxCell(c.checkRow, false)) << c.description;
        DestroyWindow(check);
    }
    ReleaseCapture();
}

TEST_F(FramesControlsTest, CheckedBoxesDrawTheFirstColumn) {
    HWND check = make(L"button", BS_CHECKBOX);
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(printed(check), checkBoxCell(0, true));
    SendMessageW(check, BM_SETCHECK, BST_INDETERMINATE, 0);   // no change
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(FramesControlsTest, OnlyAPressAndReleaseInsideClicks) {
    HWND button = make(L"button", BS_PUSHBUTTON, L"OK", 7);
    SendMessageW(button, WM_MOUSEMOVE, 0, at(5, 5));
    EXPECT_EQ(GetCapture(), button);   // how it learns that the pointer leaves
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_PUSHED);

    SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, at(200, 5));
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), 0);
    EXPECT_EQ(GetCapture(), button);   // kept while the mouse button is down
    SendMessageW(button, WM_LBUTTONUP, 0, at(200, 5));
    EXPECT_SEQUENCE(recorder.take(parent), test::kNoMessages);
    EXPECT_NE(GetCapture(), button);

    SendMessageW(button, WM_MOUSEMOVE, 0, at(5, 5));
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, at(-3, 5));
    SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, at(6, 6));
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_PUSHED);   // back inside: pushed again
    SendMessageW(button, WM_LBUTTONUP, 0, at(6, 6));
    // Pressed, out, back in, released inside: one click.
    const ExpectedMessage kClicked[] = {notified(button, 7, BN_CLICKED)};
    EXPECT_SEQUENCE(recorder.take(parent), kClicked);
    ReleaseCapture();
}

TEST_F(FramesControlsTest, AnAutomaticCheckBoxTogglesAPlainOneWaitsForItsParent) {
    HWND automatic = make(L"button", BS_AUTOCHECKBOX, L"Авто", 8);
    HWND plain = make(L"button", BS_CHECKBOX, L"Обычный", 9, {10, 50, 90, 74});
    for (HWND box : {automatic, plain}) {
        // The text is part of the target: the whole client area is.
        SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at(70, 12));
        SendMessageW(box, WM_LBUTTONUP, 0, at(70, 12));
    }
    EXPECT_EQ(SendMessageW(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A press and release on the text of each: both tell their parent.
    const ExpectedMessage kBothClicked[] = {notified(automatic, 8, BN_CLICKED), notified(plain, 9, BN_CLICKED)};
    EXPECT_SEQUENCE(recorder.take(parent), kBothClicked);
    ReleaseCapture();
}

TEST_F(FramesControlsTest, TheKeyboardDoesNothing) {
    HWND button = make(L"button", BS_DEFPUSHBUTTON, L"OK");
    SetFocus(button);
    for (WPARAM key : {WPARAM(VK_SPACE), WPARAM(VK_RETURN)}) {
        SendMessageW(button, WM_KEYDOWN, key, 0);
        SendMessageW(button, WM_CHAR, key, 0);
        SendMessageW(button, WM_KEYUP, key, 0);
    }
    EXPECT_SEQUENCE(recorder.take(parent), test::kNoMessages);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), 0);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // BM_CLICK is ignored as well.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_SEQUENCE(recorder.take(parent), test::kNoMessages);
}

TEST_F(FramesControlsTest, DoubleClicksPressOrReportByKind) {
    HWND button = make(L"button", BS_PUSHBUTTON, L"", 3);
    SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_PUSHED);
    HWND owner = make(L"button", BS_OWNERDRAW, L"", 4, {10, 50, 90, 74});
    SendMessageW(owner, WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 5));
    // A double click on each: the push button only presses, the owner-drawn one reports.
    const ExpectedMessage kOwnerDrawnReports[] = {notified(owner, 4, BN_DOUBLECLICKED)};
    EXPECT_SEQUENCE(recorder.take(parent), kOwnerDrawnReports);
    ReleaseCapture();
}

TEST_F(FramesControlsTest, GroupBoxesAndStaticsLetClicksThroughToWhatLiesBelow) {
    // Created first, the group box lies above the button inside it.
    HWND group = make(L"button", BS_GROUPBOX, L"Группа", 1, {10, 10, 210, 110});
    HWND label = make(L"static", 0, L"Текст", 2, {20, 30, 200, 50});
    HWND button = make(L"button", BS_PUSHBUTTON, L"OK", 3, {30, 60, 110, 84});
    EXPECT_EQ(SendMessageW(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessageW(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    POINT inButton{40, 70};
    ClientToScreen(parent, &inButton);
    EXPECT_EQ(WindowFromPoint(inButton), button);
    POINT inLabel{25, 35};
    ClientToScreen(parent, &inLabel);
    EXPECT_EQ(WindowFromPoint(inLabel), parent);
}

TEST_F(FramesControlsTest, StaticTextsWrapAtSpacesAndStayInsideTheirControl) {
    const COLORREF ground = RGB(1, 2, 3);
    brush = CreateSolidBrush(RGB(250, 250, 250));
    parentBrush = brush;
    HWND label = make(L"static", SS_CENTER, L"один два три четыре пять шесть семь", 5, {10, 10, 70, 26});
    RECT client;
    GetClientRect(label, &client);
    Picture picture(200, 100, ground);
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc()), PRF_CLIENT);
    // Filled with the parent's brush, and nothing outside the control.
    EXPECT_EQ(GetPixel(picture.dc(), client.right - 1, client.bottom - 1), RGB(250, 250, 250));
    EXPECT_EQ(picture.inked({client.right, 0, 200, 100}, ground), 0);
    EXPECT_EQ(picture.inked({0, client.bottom, 200, 100}, ground), 0);

    // Wide enough for the first words of the text on one line, the second line
    // shows the words that did not fit; left-aligned whatever the style says.
    DestroyWindow(label);
    label = make(L"static", SS_CENTER, L"один два три четыре пять шесть семь", 5, {10, 10, 70, 60});
    GetClientRect(label, &client);
    Picture wrapped(200, 100, ground);
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(wrapped.dc()), PRF_CLIENT);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE line;
    GetTextExtentPoint32W(dc, L"один", 4, &line);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    const COLORREF fill = RGB(250, 250, 250);
    EXPECT_GT(wrapped.inked({0, 0, 4, line.cy}, fill), 0);                 // starts at the left edge
    EXPECT_GT(wrapped.inked({0, line.cy, client.right, 2 * line.cy}, fill), 0);
    EXPECT_GT(wrapped.inked({0, 2 * line.cy, client.right, 3 * line.cy}, fill), 0);

    // Without an answer from the parent the dialog colour fills it.
    parentBrush = nullptr;
    Picture dialogColour(200, 100, ground);
    SetWindowTextW(label, L"");
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dialogColour.dc()), PRF_CLIENT);
    LOGBRUSH dialogBrush{};
    GetObjectW(skinBrush(kColorDialog), sizeof dialogBrush, &dialogBrush);
    EXPECT_EQ(GetPixel(dialogColour.dc(), 5, 5), dialogBrush.lbColor);
}

TEST_F(FramesControlsTest, AnEtchedFrameStaticShowsOnlyTheFrame) {
    const COLORREF ground = RGB(1, 2, 3);
    HWND frame = make(L"static", SS_ETCHEDFRAME, L"не показывается", 6);
    Picture drawn(kWidth, kHeight, ground);
    SendMessageW(frame, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(drawn.dc()), PRF_CLIENT);
    Picture expected(kWidth, kHeight, ground);
    RECT all{0, 0, kWidth, kHeight};
    DrawEdge(expected.dc(), &all, EDGE_ETCHED, BF_RECT);
    EXPECT_EQ(drawn.pixels(), expected.pixels());
    EXPECT_EQ(SendMessageW(frame, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
}

}  // namespace
}  // namespace selk
