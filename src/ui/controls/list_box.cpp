#include "ui/controls/list_box.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "chat/list_model.h"
#include "config/config_node.h"
#include "skin/skin_color.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

constexpr wchar_t kThis[] = L"this";
// Answered only by this procedure: the address of the window's model.
constexpr UINT kGetModelMessage = WM_APP + 40;
// wParam the index, lParam non-zero for dimmed; TRUE when the index was a row's.
constexpr UINT kSetDimmedMessage = WM_APP + 41;
constexpr int kTextIndent = 2;

struct ListBoxWindow {
    HWND window = nullptr;
    ListModel model;
    HFONT font = nullptr;
    // The bar as last given to the system, so an unchanged bar is not set again
    // (showing or hiding it sends WM_SIZE back into this procedure).
    ListScrollBar applied;
    bool barKnown = false;
    // WM_SETREDRAW FALSE: rows change without their bar or their painting, until
    // WM_SETREDRAW TRUE brings both in line once.
    bool redrawHeld = false;
};

ListBoxWindow* stateOf(HWND window) { return static_cast<ListBoxWindow*>(GetPropW(window, kThis)); }

void applyScrollBar(ListBoxWindow& s) {
    const ListScrollBar& bar = s.model.scrollBar();
    if (s.barKnown && bar == s.applied) return;
    bool wasVisible = s.barKnown && s.applied.visible;
    s.applied = bar;
    s.barKnown = true;
    if (bar.visible) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, bar.maximum, 1, bar.position, 0};
        SetScrollInfo(s.window, SB_VERT, &info, TRUE);
        if (!wasVisible) ShowScrollBar(s.window, SB_VERT, TRUE);
    } else {
        ShowScrollBar(s.window, SB_VERT, FALSE);
    }
}

void recomputeScrolling(ListBoxWindow& s) {
    RECT client{};
    GetClientRect(s.window, &client);
    s.model.setClientHeight(client.bottom - client.top);
    applyScrollBar(s);
}

void repaint(ListBoxWindow& s) {
    if (!s.redrawHeld) InvalidateRect(s.window, nullptr, TRUE);
}

void refresh(ListBoxWindow& s) {
    if (s.redrawHeld) return;
    applyScrollBar(s);
    InvalidateRect(s.window, nullptr, TRUE);
}

// Not the default procedure's: that one shows a hidden window again when redraw
// comes back on.
void setRedraw(ListBoxWindow& s, bool on) {
    s.redrawHeld = !on;
    if (!on) return;
    // The rows changed while redraw was off are painted only where they show.
    applyScrollBar(s);
    if (s.model.takeShownChange()) InvalidateRect(s.window, nullptr, TRUE);
}

void notifyParent(ListBoxWindow& s, WORD code) {
    SendMessageW(GetParent(s.window), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(s.window), code), reinterpret_cast<LPARAM>(s.window));
}

// The skin's list colours in the device context, then the parent's say: the brush
// the parent answers with, or the skin's list brush.
HBRUSH listColors(ListBoxWindow& s, HDC dc) {
    const SkinColorPair& colors = skinColors()[kColorListbox];
    SetTextColor(dc, colors.text);
    SetBkColor(dc, colors.background);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(s.window), WM_CTLCOLORLISTBOX,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(s.window)));
    return brush ? brush : skinBrush(kColorListbox);
}

COLORREF highlightColor(std::string_view key, int systemColor) {
    const std::string& text = config().value(key);
    return text.empty() ? GetSysColor(systemColor) : parseColor(text);
}

// Halfway from the text colour to the background: a dimmed row stays readable in
// light and dark skins alike.
COLORREF dimmedColor(COLORREF text, COLORREF background) {
    auto mix = [](unsigned a, unsigned b) { return (a + b) / 2; };
    return RGB(mix(GetRValue(text), GetRValue(background)), mix(GetGValue(text), GetGValue(background)),
               mix(GetBValue(text), GetBValue(background)));
}

void paintContent(ListBoxWindow& s, HDC dc) {
    RECT client{};
    GetClientRect(s.window, &client);
    HBRUSH normalBrush = listColors(s, dc);
    const COLORREF normalText = GetTextColor(dc);
    const COLORREF normalBack = GetBkColor(dc);
    const COLORREF highBack = highlightColor("skin.pwnd.color.highlight", COLOR_HIGHLIGHT);
    const COLORREF highText = highlightColor("skin.pwnd.color.highlighttext", COLOR_HIGHLIGHTTEXT);
    HBRUSH highBrush = CreateSolidBrush(highBack);
    HGDIOBJ oldFont = SelectObject(dc, s.font);
    SetBkMode(dc, OPAQUE);
    const bool focused = GetFocus() == s.window;
    const ListModel& m = s.model;
    int y = 0;
    for (int i = std::max(m.top(), 0); i < m.count() && y < client.bottom; ++i, y += m.rowHeight()) {
        // Rows past the bottom are not drawn: they would be clipped anyway.
        const ListEntry* e = m.entry(i);
        RECT row{0, y, client.right, y + m.rowHeight()};
        const bool selected = i == m.selection();
        FillRect(dc, &row, selected ? highBrush : normalBrush);
        const COLORREF text = selected ? highText : normalText;
        const COLORREF back = selected ? highBack : normalBack;
        SetTextColor(dc, e->dimmed ? dimmedColor(text, back) : text);
        SetBkColor(dc, back);
        TextOutW(dc, kTextIndent, y, reinterpret_cast<const wchar_t*>(e->displayText.data()),
                 static_cast<int>(e->displayText.size()));
        if (i == m.caret() && focused) {
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &row);
        }
    }
    if (y < client.bottom) {
        RECT rest{0, y, client.right, client.bottom};
        FillRect(dc, &rest, normalBrush);
    }
    SetTextColor(dc, normalText);
    SetBkColor(dc, normalBack);
    SelectObject(dc, oldFont);
    DeleteObject(highBrush);
}

// A row is as tall as the font's line, and never less than the base row at the
// window's DPI.
void takeFont(ListBoxWindow& s, HFONT font) {
    s.font = font;
    TEXTMETRICW metrics{};
    if (HDC dc = GetDC(s.window)) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(s.window, dc);
    }
    s.model.setRowHeight(std::max<int>(scale(s.window, ListModel::kRowHeight), metrics.tmHeight));
}

LRESULT onCreate(HWND window) {
    auto owned = std::make_unique<ListBoxWindow>();
    owned->window = window;
    if (!SetPropW(window, kThis, owned.get())) return -1;
    ListBoxWindow* s = owned.release();
    takeFont(*s, dialogFont(window));
    recomputeScrolling(*s);
    return 0;
}

void onDestroy(HWND window) {
    std::unique_ptr<ListBoxWindow> s(stateOf(window));
    RemovePropW(window, kThis);
    if (s) s->model.reset();
}

LRESULT onPaint(ListBoxWindow& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.window, &ps);
    paintContent(s, dc);
    EndPaint(s.window, &ps);
    return 0;
}

LRESULT onEraseBackground(ListBoxWindow& s, HDC dc) {
    RECT client{};
    GetClientRect(s.window, &client);
    FillRect(dc, &client, listColors(s, dc));
    return 1;
}

void onKeyDown(ListBoxWindow& s, WPARAM key) {
    bool moved = false;
    switch (key) {
    case VK_LEFT:
    case VK_UP: moved = s.model.moveCaret(-1); break;
    case VK_RIGHT:
    case VK_DOWN: moved = s.model.moveCaret(1); break;
    case VK_HOME: moved = s.model.jumpCaret(ListJump::first); break;
    case VK_END: moved = s.model.jumpCaret(ListJump::last); break;
    case VK_PRIOR: moved = s.model.jumpCaret(ListJump::pageUp); break;
    case VK_NEXT: moved = s.model.jumpCaret(ListJump::pageDown); break;
    case VK_RETURN:
        // Enter opens the selected row as a double click does.
        if (s.model.selection() >= 0) notifyParent(s, LBN_DBLCLK);
        return;
    default: break;
    }
    if (!moved) return;
    refresh(s);
    notifyParent(s, LBN_SELCHANGE);
}

void onVerticalScroll(ListBoxWindow& s, WPARAM wParam) {
    static constexpr ListScroll kRequests[] = {
        ListScroll::lineUp, ListScroll::lineDown, ListScroll::pageUp, ListScroll::pageDown,
        ListScroll::thumbPosition, ListScroll::thumbTrack, ListScroll::top, ListScroll::bottom,
        ListScroll::endScroll,
    };
    unsigned code = LOWORD(wParam);
    if (code >= std::size(kRequests)) return;
    // HIWORD holds only 16 bits of the thumb; the bar's own tracking position is whole.
    int thumb = HIWORD(wParam);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(s.window, SB_VERT, &info)) thumb = info.nTrackPos;
    }
    ListScrollResult r = s.model.scroll(kRequests[code], thumb);
    if (r.moveBar) {
        s.applied.position = s.model.top();
        SetScrollPos(s.window, SB_VERT, s.model.top(), TRUE);
    }
    if (r.repaint) InvalidateRect(s.window, nullptr, TRUE);
}

// Left, double and right clicks: the row under the pointer becomes the selection.
void onClick(ListBoxWindow& s, LPARAM lParam, WORD notification, bool rightClick) {
    if (s.model.click(GET_Y_LPARAM(lParam))) {
        notifyParent(s, notification);
        InvalidateRect(s.window, nullptr, TRUE);
        if (rightClick) {
            NMHDR header{s.window, static_cast<UINT_PTR>(GetDlgCtrlID(s.window)),
                         static_cast<UINT>(kListRightClick)};
            SendMessageW(GetParent(s.window), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        }
    }
    SetFocus(s.window);
}

LRESULT onAddString(ListBoxWindow& s, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    int index = s.model.add(text ? std::string_view(text) : std::string_view());
    if (index >= 0) refresh(s);
    return index;
}

LRESULT onInsertString(ListBoxWindow& s, WPARAM index, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    int at = s.model.insert(static_cast<int>(index), text ? std::string_view(text) : std::string_view());
    if (at >= 0) refresh(s);
    return at;
}

LRESULT onGetText(ListBoxWindow& s, WPARAM index, LPARAM lParam) {
    const ListEntry* e = s.model.entry(static_cast<int>(index));
    if (!e || !lParam) return LB_ERR;
    std::memcpy(reinterpret_cast<char*>(lParam), e->text.c_str(), e->text.size() + 1);
    return static_cast<LRESULT>(e->text.size());
}

// The length in UTF-16 units, raised where needed so that three bytes per unit
// always hold the UTF-8 text LB_GETTEXT copies: a row a server sent may carry
// characters the display drops (above U+FFFF) or overlong forms, and LB_GETTEXT
// has no buffer size. The system's own list box may also answer more than the
// exact length.
LRESULT onGetTextLength(ListBoxWindow& s, WPARAM index) {
    const ListEntry* e = s.model.entry(static_cast<int>(index));
    if (!e) return LB_ERR;
    LRESULT units = s.model.textLength(static_cast<int>(index));
    LRESULT bound = static_cast<LRESULT>((e->text.size() + 2) / 3);
    return std::max(units, bound);
}

LRESULT onSetSelection(ListBoxWindow& s, WPARAM index) {
    int selected = s.model.select(static_cast<int>(index));
    if (selected < 0) return LB_ERR;
    repaint(s);
    return selected;
}

LRESULT onSetDimmed(ListBoxWindow& s, WPARAM index, bool dimmed) {
    const int i = static_cast<int>(index);
    if (!s.model.setDimmed(i, dimmed)) return FALSE;
    const int y = (i - s.model.top()) * s.model.rowHeight();
    RECT client{};
    GetClientRect(s.window, &client);
    RECT row{0, y, client.right, y + s.model.rowHeight()};
    // A row scrolled out of sight is drawn when it comes back.
    if (!s.redrawHeld && row.bottom > 0 && row.top < client.bottom) InvalidateRect(s.window, &row, FALSE);
    return TRUE;
}

LRESULT listMessage(ListBoxWindow& s, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    ListModel& m = s.model;
    switch (message) {
    case LB_ADDSTRING: return onAddString(s, lParam);
    case LB_INSERTSTRING: return onInsertString(s, wParam, lParam);
    case LB_DELETESTRING: {
        int left = m.remove(static_cast<int>(wParam));
        if (left >= 0) refresh(s);
        return left;
    }
    case LB_RESETCONTENT:
        m.reset();
        refresh(s);
        return 0;
    case LB_SETCURSEL:
    case LB_SETCARETINDEX: return onSetSelection(s, wParam);
    case LB_SETSEL: return onSetSelection(s, static_cast<WPARAM>(lParam));
    case LB_GETCURSEL: return m.selection();
    case LB_GETCARETINDEX: return m.caret();
    case LB_GETTOPINDEX: return m.top();
    case LB_GETCOUNT: return m.count();
    case LB_GETSELCOUNT: return 1;
    case LB_GETHORIZONTALEXTENT: return 0;
    case LB_GETTEXT: return onGetText(s, wParam, lParam);
    case LB_GETTEXTLEN: return onGetTextLength(s, wParam);
    case LB_GETITEMDATA: {
        auto data = m.itemData(static_cast<int>(wParam));
        return data ? static_cast<LRESULT>(*data) : LB_ERR;
    }
    case LB_SETITEMDATA:
        if (!m.setItemData(static_cast<int>(wParam), static_cast<uint32_t>(lParam))) return LB_ERR;
        handled = false;
        return 0;
    default: handled = false; return 0;
    }
}

}  // namespace

LRESULT CALLBACK skinnedListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return onCreate(window);
    ListBoxWindow* s = stateOf(window);
    if (!s) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: onDestroy(window); return 0;
    case WM_SIZE: recomputeScrolling(*s); break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, TRUE); break;
    case WM_PAINT: return onPaint(*s);
    case WM_PRINTCLIENT: paintContent(*s, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return onEraseBackground(*s, reinterpret_cast<HDC>(wParam));
    case WM_SETREDRAW: setRedraw(*s, wParam != FALSE); return 0;
    case WM_SETFONT:
        // The font of a new DPI (ui/metrics.h); a null handle keeps the one there.
        if (wParam) {
            takeFont(*s, reinterpret_cast<HFONT>(wParam));
            recomputeScrolling(*s);
            if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case kGetModelMessage: return reinterpret_cast<LRESULT>(&s->model);
    case kSetDimmedMessage: return onSetDimmed(*s, wParam, lParam != 0);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: onKeyDown(*s, wParam); break;
    case WM_VSCROLL: onVerticalScroll(*s, wParam); break;
    case WM_LBUTTONDOWN: onClick(*s, lParam, LBN_SELCHANGE, false); break;
    case WM_LBUTTONUP: SetFocus(window); break;
    case WM_LBUTTONDBLCLK: onClick(*s, lParam, LBN_DBLCLK, false); break;
    case WM_RBUTTONDOWN: onClick(*s, lParam, LBN_SELCHANGE, true); break;
    default: {
        bool handled = false;
        LRESULT result = listMessage(*s, message, wParam, lParam, handled);
        if (handled) return result;
        break;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool setListRowDimmed(HWND window, int index, bool dimmed) {
    return index >= 0 && SendMessageW(window, kSetDimmedMessage, static_cast<WPARAM>(index), dimmed) == TRUE;
}

ListModel* skinnedListModel(HWND window) {
    return reinterpret_cast<ListModel*>(SendMessageW(window, kGetModelMessage, 0, 0));
}

}  // namespace selk
