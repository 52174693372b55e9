// Push buttons, check boxes and group boxes drawn from the skin. The procedure
// replaces the system button completely: what it does not handle goes to the
// default window procedure, never to the system's button code.
#include "ui/controls/skinned_button.h"

#include <windowsx.h>

#include <memory>
#include <string>

#include "config/config_node.h"
#include "portable_ui/frame/button_rules.h"
#include "skin/skin_color.h"
#include "ui/message_table.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

constexpr wchar_t kStateProperty[] = L"this";
constexpr int kButtonTextLimit = 253;
constexpr int kCheckTextGap = 4;        // between the box and its text (at 96 DPI, as below)
constexpr int kGroupTextIndent = 8;
constexpr int kGroupLineDrop = 6;       // the etched line runs through the text's middle

struct ButtonState {
    HWND window = nullptr;
    ButtonMouse mouse;
    DWORD style = 0;
    DWORD extendedStyle = 0;
};

ButtonState* stateOf(HWND window) {
    return static_cast<ButtonState*>(GetPropW(window, kStateProperty));
}

void repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

bool insideClient(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

std::wstring windowText(HWND window, int limit) {
    std::wstring text(static_cast<size_t>(limit) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), limit + 1)));
    return text;
}

COLORREF stateTextColor(const char* pattern, int state) {
    char key[64];
    wsprintfA(key, pattern, state);
    return parseColor(config().value(key));
}

ButtonLook lookOf(const ButtonState& state) {
    ButtonLook look;
    look.hover = state.mouse.hover;
    look.focused = (state.mouse.flags & kButtonFocused) != 0;
    look.disabled = !IsWindowEnabled(state.window);
    look.pushed = (state.mouse.flags & kButtonPushed) != 0;
    return look;
}

SIZE measure(HDC dc, const std::wstring& text) {
    SIZE size{0, 0};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void drawText(HDC dc, int x, int y, const std::wstring& text) {
    if (!text.empty()) TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void paintPushButton(const ButtonState& state, HDC dc, const RECT& client, const std::wstring& text,
                     SIZE textSize) {
    const int visual = pushButtonVisual(lookOf(state));
    SetTextColor(dc, stateTextColor("skin.Button.state.%i.text", visual));
    if (SkinBitmap* element = skinBitmap("Button")) {
        element->stateOffset = visual * element->height;
        element->drawFrame(dc, client, true);
    }
    const int shift = visual == kButtonDown ? 1 : 0;
    drawText(dc, (client.right - textSize.cx) / 2 + shift, (client.bottom - textSize.cy) / 2 + shift,
             text);
    if (state.mouse.flags & kButtonFocused) {
        RECT focus = client;
        InflateRect(&focus, -scale(state.window, 3), -scale(state.window, 3));
        DrawFocusRect(dc, &focus);
    }
}

void paintCheckBox(const ButtonState& state, HDC dc, const RECT& client, const std::wstring& text,
                   SIZE textSize) {
    const int visual = checkBoxVisual(lookOf(state));
    FillRect(dc, &client, skinBrush(kColorDialog));
    int textX = 0;
    if (SkinBitmap* element = skinBitmap("checkbox")) {
        const int column = (state.mouse.flags & kButtonChecked) ? 0 : 1;
        element->drawPart(dc, 0, (client.bottom - element->height) / 2, column * element->width,
                          visual * element->height, element->width, element->height);
        textX = element->width + scale(state.window, kCheckTextGap);
    }
    SetTextColor(dc, stateTextColor("skin.checkbox.state.%i.text", visual));
    const int textY = (client.bottom - textSize.cy) / 2;
    drawText(dc, textX, textY, text);
    if (state.mouse.flags & kButtonFocused) {
        RECT focus{textX - 2, textY - 2, textX + textSize.cx + 2, textY + textSize.cy + 2};
        DrawFocusRect(dc, &focus);
    }
}

void paintGroupBox(const ButtonState& state, HDC dc, const RECT& client, const std::wstring& text) {
    // The parent sets the text and background colours the caption is drawn in.
    SendMessageW(GetParent(state.window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(state.window));
    FillRect(dc, &client, skinBrush(kColorDialog));
    RECT edge = client;
    edge.top += scale(state.window, kGroupLineDrop);
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    SetBkMode(dc, OPAQUE);
    drawText(dc, scale(state.window, kGroupTextIndent), client.top, text);
}

void paintContent(const ButtonState& state, HDC dc) {
    RECT client;
    GetClientRect(state.window, &client);
    const std::wstring text = windowText(state.window, kButtonTextLimit);
    // The dialog font at the window's DPI, which may have changed since it was made.
    HGDIOBJ oldFont = SelectObject(dc, dialogFont(state.window));
    SetBkMode(dc, TRANSPARENT);
    const SIZE textSize = measure(dc, text);
    const int kind = buttonKind(state.style);
    if (isPushButton(kind)) paintPushButton(state, dc, client, text, textSize);
    else if (isCheckBox(kind)) paintCheckBox(state, dc, client, text, textSize);
    else if (kind == kGroupBox) paintGroupBox(state, dc, client, text);
    // Radio buttons, three-state and owner-drawn kinds are not used by the
    // program's dialogs and draw nothing.
    SelectObject(dc, oldFont);
}

void notifyParent(const ButtonState& state, int code) {
    const int id = GetDlgCtrlID(state.window);
    SendMessageW(GetParent(state.window), WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(state.window));
}

Handled onCreate(HWND window, WPARAM, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto state = std::make_unique<ButtonState>();
    state->window = window;
    state->style = static_cast<DWORD>(create->style);
    state->extendedStyle = create->dwExStyle;
    SetPropW(window, kStateProperty, state.release());
    return kDefault;
}

Handled onDestroy(HWND window, WPARAM, LPARAM) {
    std::unique_ptr<ButtonState> state(stateOf(window));
    RemovePropW(window, kStateProperty);
    return 0;
}

Handled onSetFocus(ButtonState& state, WPARAM, LPARAM) {
    state.mouse.flags |= kButtonFocused;
    repaint(state.window);
    return 0;
}

Handled onKillFocus(ButtonState& state, WPARAM, LPARAM) {
    buttonLostFocus(state.mouse);
    repaint(state.window);
    return 0;
}

Handled onEnable(ButtonState& state, WPARAM, LPARAM) {
    repaint(state.window);
    return 0;
}

Handled onStyleChanged(ButtonState& state, WPARAM which, LPARAM lParam) {
    const auto* styles = reinterpret_cast<const STYLESTRUCT*>(lParam);
    if (which == static_cast<WPARAM>(GWL_STYLE)) state.style = styles->styleNew;
    else if (which == static_cast<WPARAM>(GWL_EXSTYLE)) state.extendedStyle = styles->styleNew;
    return 0;
}

Handled onNcHitTest(ButtonState& state, WPARAM, LPARAM) {
    // Clicks on a group box reach the controls it surrounds.
    if (buttonKind(state.style) == kGroupBox) return HTTRANSPARENT;
    return kDefault;
}

// The dialog manager then gives buttons no default-button or arrow-key handling.
Handled onGetDlgCode(ButtonState&, WPARAM, LPARAM) { return DLGC_STATIC; }

Handled onGetCheck(ButtonState& state, WPARAM, LPARAM) { return state.mouse.flags & kButtonChecked; }

Handled onSetCheck(ButtonState& state, WPARAM value, LPARAM) {
    if (applySetCheck(state.mouse.flags, value)) repaint(state.window);
    return 0;
}

Handled onGetState(ButtonState& state, WPARAM, LPARAM) { return state.mouse.flags & kButtonPushed; }

Handled onSetState(ButtonState& state, WPARAM value, LPARAM) {
    if (applySetState(state.mouse.flags, value)) repaint(state.window);
    return 0;
}

Handled onIgnored(ButtonState&, WPARAM, LPARAM) { return 0; }

Handled onSetText(ButtonState& state, WPARAM, LPARAM) {
    // A changed label must show at once, not at the next unrelated repaint.
    repaint(state.window);
    return kDefault;
}

void press(ButtonState& state, LPARAM point) {
    buttonPressed(state.mouse, insideClient(state.window, point));
    if (GetFocus() != state.window) SetFocus(state.window);
    repaint(state.window);
}

Handled onLButtonDown(ButtonState& state, WPARAM, LPARAM point) {
    press(state, point);
    return 0;
}

Handled onLButtonDoubleClick(ButtonState& state, WPARAM, LPARAM point) {
    if (notifiesDoubleClick(buttonKind(state.style))) {
        notifyParent(state, BN_DOUBLECLICKED);
        return 0;
    }
    press(state, point);
    return 0;
}

Handled onMouseMove(ButtonState& state, WPARAM, LPARAM point) {
    const ButtonMoveResult result = buttonMoved(state.mouse, insideClient(state.window, point));
    if (result.capture == CaptureChange::take) SetCapture(state.window);
    else if (result.capture == CaptureChange::release && GetCapture() == state.window) ReleaseCapture();
    if (result.repaint) repaint(state.window);
    return 0;
}

Handled onLButtonUp(ButtonState& state, WPARAM, LPARAM point) {
    const ButtonUpResult result =
        buttonReleased(state.mouse, insideClient(state.window, point), buttonKind(state.style));
    repaint(state.window);
    if (result.releaseCapture) {
        if (GetCapture() == state.window) ReleaseCapture();
    } else if (result.click) {
        notifyParent(state, BN_CLICKED);
    }
    return 0;
}

constexpr MessageRow<ButtonState&> kHandlers[] = {
    {WM_SETFOCUS, onSetFocus},
    {WM_KILLFOCUS, onKillFocus},
    {WM_ENABLE, onEnable},
    {WM_PAINT, paintMessage<paintContent, ButtonState>},
    {WM_PRINTCLIENT, printClientMessage<paintContent, ButtonState>},
    {WM_STYLECHANGED, onStyleChanged},
    {WM_NCHITTEST, onNcHitTest},
    {WM_GETDLGCODE, onGetDlgCode},
    {BM_GETCHECK, onGetCheck},
    {BM_SETCHECK, onSetCheck},
    {BM_GETSTATE, onGetState},
    {BM_SETSTATE, onSetState},
    {BM_SETSTYLE, onIgnored},
    {BM_CLICK, onIgnored},
    {BM_GETIMAGE, onIgnored},
    {BM_SETIMAGE, onIgnored},
    // Buttons are not operated from the keyboard.
    {WM_KEYDOWN, onIgnored},
    {WM_KEYUP, onIgnored},
    {WM_CHAR, onIgnored},
    {WM_SYSKEYUP, onIgnored},
    // Painting covers the whole client area.
    {WM_ERASEBKGND, onIgnored},
    {WM_SETFONT, onIgnored},
    {WM_GETFONT, onIgnored},
    {WM_SETTEXT, onSetText},
    {WM_MOUSEMOVE, onMouseMove},
    {WM_LBUTTONDOWN, onLButtonDown},
    {WM_LBUTTONUP, onLButtonUp},
    {WM_LBUTTONDBLCLK, onLButtonDoubleClick},
};

}  // namespace

LRESULT CALLBACK skinnedButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        if (Handled result = onCreate(window, wParam, lParam)) return *result;
    } else if (message == WM_DESTROY) {
        if (Handled result = onDestroy(window, wParam, lParam)) return *result;
    } else if (ButtonState* state = stateOf(window)) {
        return dispatchMessage(kHandlers, *state, window, message, wParam, lParam, DefWindowProcW);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace selk
