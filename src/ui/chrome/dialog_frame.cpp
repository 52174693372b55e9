// The skinned dialog class procedure. Top-level dialogs get the dialog element's
// frame, caption and tiled background and are dragged by any free point; child
// dialogs (the settings pages) only take their texts and colours from here.
#include "ui/chrome/dialog_frame.h"

#include <cstdio>
#include <string>

#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "portable_ui/frame/frame_caption.h"
#include "portable_ui/frame/frame_dialog_resize.h"
#include "skin/skin_color.h"
#include "text/string_table.h"
#include "ui/chrome/main_frame.h"
#include "ui/message_table.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

constexpr int kDialogCaptionLimit = 256;

SkinBitmap* dialogElement() { return skinBitmap("dialog"); }

bool isTopLevel(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0; }

std::string inactiveKey(HWND window) {
    char key[64];
    std::snprintf(key, sizeof key, "volatile.hwnd-%llx.inactive",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    return key;
}

int skinNumber(const char* key) {
    const ConfigNode* node = config().find(key);
    // Pixels at 96 DPI, as the dialog element's own slices, which are made for
    // the skin's DPI.
    return node ? scaleToDpi(node->intValue(), skinDpi()) : 0;
}

// The placement the skin's margins need, so the client area stays where the
// system frame put it.
void resizeForSkin(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const FrameMargins skin{skinNumber("skin.dialog.left"), skinNumber("skin.dialog.top"),
                            skinNumber("skin.dialog.right"), skinNumber("skin.dialog.bottom")};
    const SystemDialogFrame system{GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME),
                                   GetSystemMetrics(SM_CYCAPTION)};
    const FramePlacement placed =
        skinnedDialogPlacement({r.left, r.top, r.right - r.left, r.bottom - r.top}, skin, system);
    SetWindowPos(window, nullptr, placed.x, placed.y, placed.width, placed.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// A text that is a decimal number and nothing else names a string-table text.
int textNumber(HWND window) {
    wchar_t text[16];
    const int length = GetWindowTextW(window, text, 16);
    if (length <= 0 || length > 9) return -1;
    int number = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return -1;
        number = number * 10 + (text[i] - L'0');
    }
    return number;
}

void replaceText(HWND window) {
    std::string text = loadString(GetDlgCtrlID(window));
    if (text.empty()) {
        const int number = textNumber(window);
        if (number >= 0) text = loadString(number);
    }
    if (!text.empty()) SetWindowTextW(window, widen(text).c_str());
}

void drawDialogCaption(HWND window, HDC dc, bool inactive) {
    wchar_t text[kDialogCaptionLimit + 1];
    const int length = GetWindowTextW(window, text, kDialogCaptionLimit + 1);
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const ConfigTree& tree = config();
    SetTextColor(dc, parseColor(tree.value(inactive ? "skin.dialog.inactive" : "skin.dialog.active")));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, dialogFont(window));
    SIZE size{0, 0};
    if (length > 0) GetTextExtentPoint32W(dc, text, length, &size);
    const CaptionPlace place = captionPlace(tree, "skin.dialog", width, height, size.cx, skinDpi());
    if (length > 0) TextOutW(dc, place.x, place.y, text, length);
    SelectObject(dc, oldFont);
}

Handled onInitDialog(HWND window, WPARAM, LPARAM) {
    if (isTopLevel(window)) resizeForSkin(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        replaceText(child);
    replaceText(window);
    return kDefault;
}

Handled onNonClientSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isTopLevel(window)) return kDefault;
    return skinNonClient(dialogElement(), window, message, wParam, lParam);
}

Handled onSize(HWND window, WPARAM wParam, LPARAM lParam) {
    return onNonClientSize(window, WM_SIZE, wParam, lParam);
}

Handled onNcCalcSize(HWND window, WPARAM wParam, LPARAM lParam) {
    return onNonClientSize(window, WM_NCCALCSIZE, wParam, lParam);
}

// Dialogs are never sized by the user; any point no control covers drags them.
Handled onNcHitTest(HWND window, WPARAM, LPARAM) {
    return isTopLevel(window) ? HTCAPTION : HTTRANSPARENT;
}

Handled onNcPaint(HWND window, WPARAM wParam, LPARAM lParam) {
    if (!isTopLevel(window)) return kDefault;
    const bool inactive = config().value(inactiveKey(window)) == "1";
    SkinBitmap* element = dialogElement();
    if (element) element->stateOffset = inactive ? element->height : 0;
    skinNonClient(element, window, WM_NCPAINT, wParam, lParam);
    HDC dc = GetWindowDC(window);
    drawDialogCaption(window, dc, inactive);
    ReleaseDC(window, dc);
    return 0;
}

Handled onNcActivate(HWND window, WPARAM active, LPARAM lParam) {
    config().at(inactiveKey(window)).setValue(active ? "0" : "1");
    InvalidateRect(window, nullptr, TRUE);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!isTopLevel(window)) return kDefault;
    // The default processing would paint the system caption over the skin's frame.
    return withoutSystemCaption(DefDlgProcW, window, WM_NCACTIVATE, active, lParam);
}

void tileBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const SkinBitmap* element = dialogElement();
    // A centre cell without size cannot be tiled: the dialog colour stands in.
    if (!element || element->center <= 0 || element->middle <= 0) {
        FillRect(dc, &client, skinBrush(kColorDialog));
        return;
    }
    for (int x = 0; x < client.right; x += element->center)
        for (int y = 0; y < client.bottom; y += element->middle)
            element->drawPart(dc, x, y, element->left, element->top, element->center, element->middle);
}

Handled onEraseBackground(HWND window, WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    const int saved = SaveDC(dc);
    // Inside BeginPaint the region is already validated and the context clipped.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    if (GetUpdateRgn(window, update, FALSE) > NULLREGION) ExtSelectClipRgn(dc, update, RGN_AND);
    DeleteObject(update);
    tileBackground(window, dc);
    RestoreDC(dc, saved);
    return 1;
}

Handled onCtlColorStatic(HWND, WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    const SkinColorPair& colors = skinColors()[kColorDialog];
    SetTextColor(dc, colors.text);
    SetBkColor(dc, colors.background);
    return reinterpret_cast<LRESULT>(skinBrush(kColorDialog));
}

constexpr MessageRow<HWND> kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_SIZE, onSize},
    {WM_NCCALCSIZE, onNcCalcSize},
    {WM_NCHITTEST, onNcHitTest},
    {WM_NCPAINT, onNcPaint},
    {WM_NCACTIVATE, onNcActivate},
    {WM_ERASEBKGND, onEraseBackground},
    {WM_CTLCOLORSTATIC, onCtlColorStatic},
};

}  // namespace

LRESULT CALLBACK dialogFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchMessage(kHandlers, window, window, message, wParam, lParam, DefDlgProcW);
}

}  // namespace selk
