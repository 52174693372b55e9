// The main window's skinned frame procedure: one small handler per message.
#include "ui/chrome/main_frame.h"

#include <windowsx.h>

#include <algorithm>

#include "config/config_node.h"
#include "portable_ui/frame/frame_caption.h"
#include "portable_ui/frame/frame_hit_test.h"
#include "skin/skin_color.h"
#include "ui/chrome/title_button.h"
#include "ui/chrome/title_button_command.h"
#include "ui/message_table.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

constexpr size_t kCaptionLimit = 1023;
constexpr int kCaptionDrawLimit = 256;

SkinBitmap* mainElement() { return skinBitmap("main"); }

RECT windowRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

// A point of a mouse message in window coordinates (origin at the window's
// top-left corner), from screen or client coordinates.
POINT fromScreen(HWND window, POINT screen) {
    const RECT r = windowRect(window);
    return {screen.x - r.left, screen.y - r.top};
}

POINT clientToScreen(HWND window, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}

POINT screenPoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool isChild(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; }

void keepCaption(const wchar_t* text) {
    std::wstring& caption = mainFrame().caption;
    caption = text ? text : L"";
    if (caption.size() > kCaptionLimit) caption.resize(kCaptionLimit);
}

Handled onCreate(HWND window, WPARAM, LPARAM lParam) {
    // The title given at creation never passes through WM_SETTEXT.
    keepCaption(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpszName);
    layoutTitleButtons(window);
    return kDefault;
}

// A chat pane's request to lay out again (WM_SIZE without a size) that leaves the
// window's shape as it is: setting the same shape again would cost a repaint of
// the whole window each time a turn of lines opens windows.
bool shapeStands(HWND window, LPARAM lParam) {
    const SkinBitmap* element = mainElement();
    if (lParam != 0 || !element) return false;
    const RECT r = windowRect(window);
    HRGN now = CreateRectRgn(0, 0, 0, 0);
    bool same = false;
    if (now && GetWindowRgn(window, now) != ERROR) {
        HRGN wanted = buildWindowRegion(*element, window, r.right - r.left, r.bottom - r.top);
        same = wanted && EqualRgn(now, wanted);
        if (wanted) DeleteObject(wanted);
    }
    if (now) DeleteObject(now);
    return same;
}

Handled onSize(HWND window, WPARAM type, LPARAM lParam) {
    MainFrame& frame = mainFrame();
    if (type == SIZE_RESTORED && shapeStands(window, lParam)) return 0;
    if (type == SIZE_MAXIMIZED) frame.maximized = true;
    else if (type == SIZE_RESTORED) frame.maximized = false;
    if (type != SIZE_MINIMIZED) layoutTitleButtons(window);
    return skinNonClient(mainElement(), window, WM_SIZE, type, lParam);
}

Handled onNcCalcSize(HWND window, WPARAM wParam, LPARAM lParam) {
    return skinNonClient(mainElement(), window, WM_NCCALCSIZE, wParam, lParam);
}

Handled onActivateApp(HWND, WPARAM, LPARAM) {
    mainFrame().titleButtons.hotButton = -1;
    return kDefault;
}

Handled onNcHitTest(HWND window, WPARAM, LPARAM lParam) {
    const RECT r = windowRect(window);
    const POINT p = fromScreen(window, screenPoint(lParam));
    return frameHitTest(p.x, p.y, r.right - r.left, r.bottom - r.top, titleButtonAt(p.x, p.y) >= 0);
}

Handled onNcPaint(HWND window, WPARAM, LPARAM) {
    const RECT r = windowRect(window);
    const RECT whole{0, 0, r.right - r.left, r.bottom - r.top};
    HDC dc = GetWindowDC(window);
    drawMainCaption(window, dc, whole);
    ReleaseDC(window, dc);
    // Buttons whose picture only shows under the pointer come after the first
    // slot without an image and are not drawn here.
    const auto& buttons = mainFrame().titleButtons.buttons;
    for (int i = 0; i < kTitleButtonSlots; ++i) {
        const auto* element = static_cast<const SkinBitmap*>(buttons[i].element);
        if (!element || !element->image) break;
        drawTitleButton(window, i);
    }
    return 0;
}

LRESULT frameDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = withoutSystemCaption(DefWindowProcW, window, message, wParam, lParam);
    if (message == WM_SETTEXT) keepCaption(reinterpret_cast<const wchar_t*>(lParam));
    SendMessageW(window, WM_NCPAINT, 0, 0);
    return result;
}

Handled onNcActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    mainFrame().active = wParam != 0;
    return frameDefault(window, WM_NCACTIVATE, wParam, lParam);
}

Handled onSetText(HWND window, WPARAM wParam, LPARAM lParam) {
    return frameDefault(window, WM_SETTEXT, wParam, lParam);
}

Handled onNcMouse(HWND window, UINT message, WPARAM hit, LPARAM lParam) {
    if (isChild(window)) return kDefault;
    if (message == WM_NCLBUTTONDOWN) SetActiveWindow(window);
    // Other codes move and size the window by default processing.
    if (hit != HTMAXBUTTON) return kDefault;
    if (message == WM_NCMOUSEMOVE) {
        mainFrame().titleButtons.buttonDown = false;
        const POINT p = fromScreen(window, screenPoint(lParam));
        hoverTitleButton(window, titleButtonAt(p.x, p.y));
    }
    return 0;
}

Handled onNcMouseMove(HWND window, WPARAM hit, LPARAM lParam) {
    return onNcMouse(window, WM_NCMOUSEMOVE, hit, lParam);
}
Handled onNcLButtonDown(HWND window, WPARAM hit, LPARAM lParam) {
    return onNcMouse(window, WM_NCLBUTTONDOWN, hit, lParam);
}
Handled onNcLButtonUp(HWND window, WPARAM hit, LPARAM lParam) {
    return onNcMouse(window, WM_NCLBUTTONUP, hit, lParam);
}

Handled onNcRButtonDown(HWND window, WPARAM, LPARAM lParam) {
    sendFrameCommand(window, "WISM", screenPoint(lParam));
    return 0;
}

Handled onRButtonDown(HWND window, WPARAM, LPARAM lParam) {
    sendFrameCommand(window, "WISM", clientToScreen(window, lParam));
    return 0;
}

// These arrive while the frame holds the mouse capture.
int buttonUnder(HWND window, LPARAM lParam) {
    const POINT p = fromScreen(window, clientToScreen(window, lParam));
    return titleButtonAt(p.x, p.y);
}

Handled onMouseMove(HWND window, WPARAM, LPARAM lParam) {
    hoverTitleButton(window, buttonUnder(window, lParam));
    return 0;
}

Handled onLButtonDown(HWND window, WPARAM, LPARAM lParam) {
    SetActiveWindow(window);
    pressTitleButton(window, buttonUnder(window, lParam));
    return 0;
}

Handled onLButtonUp(HWND window, WPARAM, LPARAM lParam) {
    releaseTitleButton(window, buttonUnder(window, lParam));
    return 0;
}

Handled onContextMenu(HWND, WPARAM, LPARAM) { return 0; }

constexpr MessageRow<HWND> kHandlers[] = {
    {WM_CREATE, onCreate},
    {WM_SIZE, onSize},
    {WM_NCCALCSIZE, onNcCalcSize},
    {WM_ACTIVATEAPP, onActivateApp},
    {WM_NCHITTEST, onNcHitTest},
    {WM_NCPAINT, onNcPaint},
    {WM_NCACTIVATE, onNcActivate},
    {WM_SETTEXT, onSetText},
    {WM_NCMOUSEMOVE, onNcMouseMove},
    {WM_NCLBUTTONDOWN, onNcLButtonDown},
    {WM_NCLBUTTONUP, onNcLButtonUp},
    {WM_NCRBUTTONDOWN, onNcRButtonDown},
    {WM_RBUTTONDOWN, onRButtonDown},
    {WM_MOUSEMOVE, onMouseMove},
    {WM_LBUTTONDOWN, onLButtonDown},
    {WM_LBUTTONUP, onLButtonUp},
    {WM_CONTEXTMENU, onContextMenu},
};

}  // namespace

MainFrame& mainFrame() {
    static MainFrame frame;
    return frame;
}

bool mainFrameSkinned() { return config().value("options.theme.main") != "no"; }

LRESULT mainWindowDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mainFrameSkinned()) return mainFrameProc(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT mainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchMessage(kHandlers, window, window, message, wParam, lParam, DefWindowProcW);
}

LRESULT withoutSystemCaption(WNDPROC defaultProc, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const bool visible = (style & WS_VISIBLE) != 0;
    if (visible) SetWindowLongW(window, GWL_STYLE, style & ~WS_VISIBLE);
    const LRESULT result = CallWindowProcW(defaultProc, window, message, wParam, lParam);
    if (visible) SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_VISIBLE);
    return result;
}

void drawMainCaption(HWND window, HDC dc, const RECT& rect) {
    const MainFrame& frame = mainFrame();
    if (SkinBitmap* element = mainElement()) {
        element->stateOffset = frame.active ? 0 : element->height;
        element->drawFrame(dc, rect, false);
    }
    const ConfigTree& tree = config();
    SetTextColor(dc, parseColor(tree.value(frame.active ? "skin.main.active" : "skin.main.inactive")));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, captionFont(windowDpi(window)));
    const int length = static_cast<int>(std::min<size_t>(frame.caption.size(), kCaptionDrawLimit));
    SIZE text{0, 0};
    GetTextExtentPoint32W(dc, frame.caption.c_str(), length, &text);
    const RECT outer = windowRect(window);
    const CaptionPlace place = captionPlace(tree, "skin.main", rect.right - rect.left,
                                            outer.bottom - outer.top, text.cx, skinDpi());
    TextOutW(dc, rect.left + place.x, rect.top + place.y, frame.caption.c_str(), length);
    SelectObject(dc, oldFont);
}

}  // namespace selk
