// Static texts drawn word by word in the parent dialog's colours, and etched
// frames. The procedure replaces the system static completely.
#include "ui/controls/skinned_static.h"

#include <memory>
#include <string>

#include "portable_ui/frame/frame_word_wrap.h"
#include "skin/skin_color.h"
#include "ui/message_table.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

constexpr wchar_t kStateProperty[] = L"this";
constexpr int kStaticTextLimit = 4095;
constexpr LONG kEtchedFrameBits = 0x10 | 0x02;

struct StaticState {
    HWND window = nullptr;
    HFONT font = nullptr;
};

StaticState* stateOf(HWND window) {
    return static_cast<StaticState*>(GetPropW(window, kStateProperty));
}

std::u16string windowText(HWND window) {
    std::wstring text(kStaticTextLimit + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), kStaticTextLimit + 1)));
    return std::u16string(text.begin(), text.end());
}

int textWidth(HDC dc, std::u16string_view text) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &size);
    return size.cx;
}

void paintContent(const StaticState& state, HDC dc) {
    RECT client;
    GetClientRect(state.window, &client);
    const std::u16string text = windowText(state.window);
    HGDIOBJ oldFont = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(state.window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(state.window)));
    if (!brush) brush = skinBrush(kColorDialog);
    if ((GetWindowLongW(state.window, GWL_STYLE) & kEtchedFrameBits) == kEtchedFrameBits) {
        // The dialogs use these as separator lines and frames: the text is not shown.
        DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
    } else {
        FillRect(dc, &client, brush);
        // The parent's answer may have left the background mode opaque.
        SetBkMode(dc, TRANSPARENT);
        SIZE space{0, 0};
        GetTextExtentPoint32W(dc, L" ", 1, &space);
        WordMetrics metrics;
        metrics.width = [dc](std::u16string_view word) { return textWidth(dc, word); };
        metrics.spaceWidth = space.cx;
        metrics.lineHeight = space.cy;
        for (const PlacedWord& word : placeWords(text, client.right, metrics)) {
            if (word.y >= client.bottom) break;
            ExtTextOutW(dc, word.x, word.y, ETO_CLIPPED, &client,
                        reinterpret_cast<const wchar_t*>(text.data() + word.start),
                        static_cast<UINT>(word.length), nullptr);
        }
    }
    SelectObject(dc, oldFont);
}

Handled onCreate(HWND window, WPARAM, LPARAM) {
    auto state = std::make_unique<StaticState>();
    state->window = window;
    state->font = dialogFont(window);
    SetPropW(window, kStateProperty, state.release());
    return 0;
}

Handled onDestroy(HWND window, WPARAM, LPARAM) {
    std::unique_ptr<StaticState> state(stateOf(window));
    RemovePropW(window, kStateProperty);
    return 0;
}

Handled onSetText(StaticState& state, WPARAM, LPARAM) {
    InvalidateRect(state.window, nullptr, FALSE);
    return kDefault;   // the default procedure stores the text
}

Handled onEraseBackground(StaticState&, WPARAM, LPARAM) { return 1; }
Handled onSetFont(StaticState&, WPARAM, LPARAM) { return 0; }
Handled onGetFont(StaticState& state, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(state.font);
}
// Static texts never take the mouse.
Handled onNcHitTest(StaticState&, WPARAM, LPARAM) { return HTTRANSPARENT; }
Handled onGetDlgCode(StaticState&, WPARAM, LPARAM) { return DLGC_STATIC; }

constexpr MessageRow<StaticState&> kHandlers[] = {
    {WM_SETTEXT, onSetText},
    {WM_PAINT, paintMessage<paintContent, StaticState>},
    {WM_PRINTCLIENT, printClientMessage<paintContent, StaticState>},
    {WM_ERASEBKGND, onEraseBackground},
    {WM_SETFONT, onSetFont},
    {WM_GETFONT, onGetFont},
    {WM_NCHITTEST, onNcHitTest},
    {WM_GETDLGCODE, onGetDlgCode},
};

}  // namespace

LRESULT CALLBACK skinnedStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        if (Handled result = onCreate(window, wParam, lParam)) return *result;
    } else if (message == WM_DESTROY) {
        if (Handled result = onDestroy(window, wParam, lParam)) return *result;
    } else if (StaticState* state = stateOf(window)) {
        return dispatchMessage(kHandlers, *state, window, message, wParam, lParam, DefWindowProcW);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace selk
