#include "ui/chrome/menu_window.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <memory>

#include "config/config_node.h"
#include "irc/commands/command_request.h"
#include "platform/window_messages.h"
#include "portable_ui/menu/menu_keys.h"
#include "skin/skin_color.h"
#include "text/string_table.h"
#include "text/utf8.h"
#include "ui/chrome/tab_cache.h"
#include "ui/message_table.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

constexpr wchar_t kClassName[] = L"WCMENU";
constexpr wchar_t kThis[] = L"this";
// On a popup opened from an entry: the menu window of that entry. The system makes
// the top-level window the owner of a bar's popups, so the owner does not tell.
constexpr wchar_t kOpener[] = L"selk.menu.opener";
constexpr int kStates = 15;
constexpr int kKinds = 3;
constexpr size_t kLabelLimit = 256;
constexpr const char* kKindNames[kKinds] = {"Menu", "Popup", "Tab"};

HFONT fonts[kKinds][kStates] = {};
int downShift[kKinds][kStates] = {};
HINSTANCE menuInstance = nullptr;
unsigned menuDpi = 0;   // 0 until set: the system DPI
// Set by a chosen entry: the loop then does not hand the original message on.
bool messageHandled = false;

const SkinBitmap& elementOr(const SkinBitmap* element) {
    static const SkinBitmap none;
    return element ? *element : none;
}

std::string itemKey(int kind, std::string_view rest) {
    return std::string("skin.") + kKindNames[kind] + "Item." + std::string(rest);
}

HFONT fontOf(int kind, int state) {
    HFONT f = fonts[std::clamp(kind, 0, kKinds - 1)][std::clamp(state, 0, kStates - 1)];
    return f ? f : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

int intSetting(std::string_view key) {
    const ConfigNode* node = config().find(key);
    return node ? node->intValue() : 0;
}

void redrawEntry(MenuWindow& m, int index) {
    if (index < 0 || index >= m.count()) return;
    InvalidateRect(m.window, &m.entries[static_cast<size_t>(index)].rect, TRUE);
}

// ---- icons -----------------------------------------------------------------

// One icon per icon index, shared by every entry that shows it: a tab bar of a
// thousand tabs holds a handful, and a new tab makes none (an icon costs about a
// millisecond under Wine). Made again from a new skin's icons; the menus that keep
// their entries take them again (refreshEntryIcons).
HICON sharedIcon(int index) {
    static std::map<int, HICON> icons;
    static unsigned generation = 0;
    if (generation != skinResourcesGeneration()) {
        for (const auto& [number, icon] : icons) DestroyIcon(icon);
        icons.clear();
        generation = skinResourcesGeneration();
    }
    if (index == -1) return nullptr;
    if (auto found = icons.find(index); found != icons.end()) return found->second;
    HICON icon = makeSkinIcon(index, kMenuIconSize);
    if (icon) icons.emplace(index, icon);
    return icon;
}

// ---- layout ----------------------------------------------------------------

// Counts the font sets made: a width measured in an older one is measured again.
unsigned fontGeneration = 0;

int measureEntry(const MenuWindow& m, HDC dc, MenuEntry& e) {
    // A tab bar lays out its hundreds of tabs again at each new one: each label is
    // measured once.
    if (e.width >= 0 && e.widthFonts == fontGeneration) return e.width;
    SIZE extent{};
    HGDIOBJ old = SelectObject(dc, fontOf(m.kind, 0));
    if (!GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(e.label.c_str()),
                               static_cast<int>(e.label.size()), &extent))
        extent.cx = 0;
    SelectObject(dc, old);
    e.width = menuEntryWidth(extent.cx, elementOr(m.entryElement), e.icon || (e.flags & kEntryIconColumn),
                             menuIconSize());
    e.widthFonts = fontGeneration;
    return e.width;
}

void layout(MenuWindow& m, int newWidth) {
    const SkinBitmap& bar = elementOr(m.barElement);
    const SkinBitmap& item = elementOr(m.entryElement);
    HDC dc = GetDC(m.window);
    std::vector<int> widths;
    for (MenuEntry& e : m.entries) widths.push_back(measureEntry(m, dc, e));
    ReleaseDC(m.window, dc);
    const MenuMargins margins{bar.left, bar.top, bar.right, bar.bottom};
    std::vector<SkinRect> rects;
    RECT outer{};
    GetWindowRect(m.window, &outer);
    int width = newWidth;
    int height = 0;
    const int firstRow = m.firstRow;
    if (m.popup) {
        SkinRect size = layoutPopup(widths, item.height, margins, rects);
        width = size.width();
        height = size.height();
    } else {
        const int lineBreak = scale(skinDpi(), intSetting("skin.menu.linebreak"));
        height = layoutBar(widths, item.height, margins, newWidth, lineBreak,
                           scale(skinDpi(), intSetting("skin.menu.entrybreak")), rects);
        if (m.kind == kTabBarKind) {
            // Hundreds of tabs would push the panes and the input line off the
            // window: a third of it at most, the selected tab's row among them.
            RECT parent{};
            GetClientRect(GetParent(m.window), &parent);
            height = showBarRows(rects, height, item.height, margins, lineBreak, parent.bottom / 3,
                                 m.rowsScrolled ? -1 : m.selected - 1, m.firstRow);
            m.rowShift = m.firstRow * std::max(1, item.height + lineBreak);
        }
    }
    // A tab bar draws again only the tabs that came or moved: it is laid out
    // again at each turn of new tabs, hundreds of them. Tabs outside the shown
    // rows are not asked for (each ask is a trip to the window system), and when
    // the shown rows change the bar is drawn again whole, once.
    const bool onlyMoved = m.kind == kTabBarKind && firstRow == m.firstRow;
    const RECT shown{0, 0, width, height};
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT now{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
        RECT& was = m.entries[i].rect;
        RECT part{};
        if (onlyMoved && !EqualRect(&was, &now)) {
            if (IntersectRect(&part, &was, &shown)) InvalidateRect(m.window, &was, TRUE);
            if (IntersectRect(&part, &now, &shown)) InvalidateRect(m.window, &now, TRUE);
        }
        was = now;
    }
    if (m.popup) {
        std::vector<std::u16string> labels;
        for (const MenuEntry& e : m.entries) labels.push_back(e.label);
        const std::vector<int> letters = menuMnemonics(labels);
        for (size_t i = 0; i < letters.size(); ++i) m.entries[i].mnemonic = letters[i];
    }
    const int oldWidth = outer.right - outer.left, oldHeight = outer.bottom - outer.top;
    const bool resized = oldWidth != width || oldHeight != height;
    if (resized) SetWindowPos(m.window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m.popup && m.barElement) skinNonClient(m.barElement, m.window, WM_SIZE, SIZE_RESTORED, 0);
    if (!onlyMoved || (resized && oldWidth != width)) {
        InvalidateRect(m.window, nullptr, TRUE);
    } else if (resized) {
        // A row more or less: the bar's bottom edge moves, and what is below it.
        const RECT strip{0, std::max(0, std::min(oldHeight, height) - bar.bottom), width, std::max(oldHeight, height)};
        InvalidateRect(m.window, &strip, TRUE);
    }
}

// ---- painting --------------------------------------------------------------

// Tiles a source cell of cellWidth x cellHeight over [left, right) x [top, bottom).
void tile(std::vector<Blit>& pieces, int left, int top, int right, int bottom, int sourceX, int sourceY,
          int cellWidth, int cellHeight) {
    if (cellWidth <= 0 || cellHeight <= 0) return;
    for (int y = top; y < bottom; y += cellHeight)
        for (int x = left; x < right; x += cellWidth)
            pieces.push_back({x, y, std::min(cellWidth, right - x), std::min(cellHeight, bottom - y), sourceX, sourceY});
}

// The entry's state cell of the skin grid drawn over the entry's rectangle: the
// middle tiled, each edge tiled along its side, the corners once; all the pieces
// in one go (a bar of hundreds of tabs has thousands).
void drawEntryCell(const SkinBitmap& element, HDC dc, const RECT& box, SkinPoint cell) {
    const int innerLeft = box.left + element.left, innerTop = box.top + element.top;
    const int innerRight = box.right - element.right, innerBottom = box.bottom - element.bottom;
    const int sourceInnerX = cell.x + element.left, sourceInnerY = cell.y + element.top;
    const int sourceRightX = sourceInnerX + element.center, sourceBottomY = sourceInnerY + element.middle;
    std::vector<Blit> pieces;
    tile(pieces, innerLeft, innerTop, innerRight, innerBottom, sourceInnerX, sourceInnerY, element.center,
         element.middle);
    for (int x = innerLeft; x < innerRight && element.center > 0; x += element.center) {
        const int width = std::min(element.center, innerRight - x);
        pieces.push_back({x, box.top, width, element.top, sourceInnerX, cell.y});
        pieces.push_back({x, innerBottom, width, element.bottom, sourceInnerX, sourceBottomY});
    }
    for (int y = innerTop; y < innerBottom && element.middle > 0; y += element.middle) {
        const int height = std::min(element.middle, innerBottom - y);
        pieces.push_back({box.left, y, element.left, height, cell.x, sourceInnerY});
        pieces.push_back({innerRight, y, element.right, height, sourceRightX, sourceInnerY});
    }
    pieces.push_back({box.left, box.top, element.left, element.top, cell.x, cell.y});
    pieces.push_back({innerRight, box.top, element.right, element.top, sourceRightX, cell.y});
    pieces.push_back({innerRight, innerBottom, element.right, element.bottom, sourceRightX, sourceBottomY});
    pieces.push_back({box.left, innerBottom, element.left, element.bottom, cell.x, sourceBottomY});
    element.drawPieces(dc, pieces);
}

void drawEntry(const MenuWindow& m, HDC dc, int index) {
    const MenuEntry& entry = m.entries[static_cast<size_t>(index)];
    const SkinBitmap& element = elementOr(m.entryElement);
    const SkinBitmap& bar = elementOr(m.barElement);
    const RECT& box = entry.rect;
    if (element.transparent) {
        std::vector<Blit> background;
        tile(background, box.left, box.top, box.right, box.bottom, bar.left, bar.top, bar.center, bar.middle);
        bar.drawPieces(dc, background);
    }
    const int state = menuEntryState(entry.flags, m.selected == index + 1, entry.marked != 0);
    if (element.loaded) drawEntryCell(element, dc, box, gridStateOrigin(element, state));
    const int shift = downShift[m.kind][state];
    int x = box.left + element.left + shift;
    int y = box.top + element.top + shift;
    if (entry.icon) {
        DrawIconEx(dc, x, y, entry.icon, menuIconSize(), menuIconSize(), 0, nullptr, DI_NORMAL);
        x += menuIconSize();
    } else if (entry.flags & kEntryIconColumn) {
        x += menuIconSize();
    }
    x += 2;
    y += 1;
    SetTextColor(dc, parseColor(config().value(itemKey(m.kind, "state." + std::to_string(state) + ".text"))));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, fontOf(m.kind, state));
    if (m.popup) {
        // The letter that runs the entry is underlined.
        const std::u16string shown = labelWithMnemonic(entry.label, entry.mnemonic);
        RECT at{x, y, x + 1, y + 1};
        DrawTextW(dc, reinterpret_cast<const wchar_t*>(shown.c_str()), static_cast<int>(shown.size()), &at,
                  DT_SINGLELINE | DT_NOCLIP | DT_LEFT | DT_TOP);
    } else {
        TextOutW(dc, x, y, reinterpret_cast<const wchar_t*>(entry.label.c_str()),
                 static_cast<int>(entry.label.size()));
    }
    SelectObject(dc, old);
}

// Only the entries inside the part being painted: a tab that changes does not
// draw the whole bar again.
void paintContent(const MenuWindow& m, HDC dc) {
    RECT clip{};
    const bool clipped = GetClipBox(dc, &clip) != ERROR;
    for (int i = 0; i < m.count(); ++i) {
        RECT both{};
        if (clipped && !IntersectRect(&both, &clip, &m.entries[static_cast<size_t>(i)].rect)) continue;
        if (m.kind == kTabBarKind) {
            paintTab(m, dc, i);
        } else {
            drawEntry(m, dc, i);
        }
    }
}

// ---- entries and popups ----------------------------------------------------

void report(HWND receiver, const MenuEntry& entry) {
    HWND parent = GetParent(receiver);
    if (entry.command) {
        entry.command->AddRef();
        if (!PostMessageW(parent, kCommandMessage, 0, reinterpret_cast<LPARAM>(entry.command)))
            entry.command->Release();
    } else if (entry.id) {
        PostMessageW(parent, WM_COMMAND, entry.id, 0);
    }
}

}  // namespace

bool openEntry(MenuWindow& m, int index, bool rightButton) {
    if (index >= 0 && m.opened == index + 1) return false;
    if (m.opened) {
        MenuEntry& open = m.entries[static_cast<size_t>(m.opened - 1)];
        if ((open.flags & kEntryOpensPopup) && open.popupWindow) PostMessageW(open.popupWindow, WM_CLOSE, 0, 0);
        open.popupWindow = nullptr;
        open.submenu = nullptr;
        open.flags &= ~kEntryOpen;
        redrawEntry(m, m.opened - 1);
        m.opened = 0;
    }
    if (index < 0 || index >= m.count()) return true;
    MenuEntry& entry = m.entries[static_cast<size_t>(index)];
    m.opened = index + 1;
    entry.flags |= kEntryOpen;
    const unsigned popupBits = entry.flags & (kEntryOpensPopup | kEntryRightPopup);
    if (popupBits == kEntryOpensPopup || (rightButton && popupBits == (kEntryOpensPopup | kEntryRightPopup))) {
        POINT at{entry.rect.left, entry.rect.bottom};
        ClientToScreen(m.window, &at);
        uint32_t cell = entry.id;
        HWND popup = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"", WS_POPUP, at.x, at.y, 150, 130, m.window,
                                     nullptr, menuInstance, &cell);
        entry.popupWindow = popup;
        entry.submenu = popup ? menuWindowOf(popup) : nullptr;
        if (popup) {
            SetPropW(popup, kOpener, m.window);
            ShowWindow(popup, SW_SHOWNOACTIVATE);
        }
    }
    redrawEntry(m, index);
    return true;
}

namespace {

// The keyboard's selection in a menu: the hovered entry, as the pointer makes it.
void selectEntry(MenuWindow* m, int index) {
    if (!m) return;
    for (int i = 0; i < m->count(); ++i) {
        MenuEntry& e = m->entries[static_cast<size_t>(i)];
        const unsigned before = e.flags;
        if (i == index) e.flags |= kEntryHovered;
        else e.flags &= ~kEntryHovered;
        if (e.flags != before) redrawEntry(*m, i);
    }
    m->hovered = index >= 0 && index < m->count() ? index + 1 : 0;
}

struct Hit {
    MenuWindow* menu;
    int index;
};

// The deepest open popup first, then this menu's own entries.
Hit entryAt(MenuWindow& m, POINT screen) {
    if (m.opened) {
        MenuEntry& open = m.entries[static_cast<size_t>(m.opened - 1)];
        if (open.submenu && IsWindow(open.popupWindow)) {
            Hit inner = entryAt(*open.submenu, screen);
            if (inner.index >= 0) return inner;
        }
    }
    POINT p = screen;
    ScreenToClient(m.window, &p);
    for (int i = 0; i < m.count(); ++i)
        if (PtInRect(&m.entries[static_cast<size_t>(i)].rect, p)) return {&m, i};
    return {&m, -1};
}

Hit pointerMove(MenuWindow& receiver, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(receiver.window, &screen);
    Hit hit = entryAt(receiver, screen);
    MenuWindow& m = *hit.menu;
    if (m.entries.empty()) return hit;
    selectEntry(&m, hit.index);
    if (m.opened && hit.index >= 0) openEntry(m, hit.index, false);
    if (m.hovered) SetCapture(m.window);
    else if (GetCapture() == m.window) ReleaseCapture();
    return hit;
}

// A chosen entry: every popup of the menu that runs the loop closes, the loop
// ends, and the entry is reported to that menu's parent.
void choose(MenuWindow& root, const MenuEntry& entry) {
    // Copied first: closing the popups may destroy the menu that holds it.
    MenuEntry chosen;
    chosen.id = entry.id;
    chosen.command = entry.command;
    if (chosen.command) chosen.command->AddRef();
    openEntry(root, -1, false);
    root.looping = false;
    messageHandled = true;
    report(root.window, chosen);
    if (chosen.command) chosen.command->Release();
}

// Opens an entry's popup from the keyboard, its first entry selected.
void openWithFirstSelected(MenuWindow& m, int index) {
    openEntry(m, index, false);
    if (index >= 0 && index < m.count()) {
        MenuWindow* popup = m.entries[static_cast<size_t>(index)].submenu;
        if (popup && popup->count()) selectEntry(popup, 0);
    }
}

// What a click, a key and a command do once they chose an entry: open it, then
// run the menu loop over it unless one runs already (or end it when nothing opened).
void openAndTrack(MenuWindow& m, int index, bool rightButton) {
    openEntry(m, index, rightButton);
    if (!m.opened) m.looping = false;
    else if (!m.looping) runMenuLoop(&m);
}

}  // namespace

bool openEntryById(MenuWindow& m, uint16_t id) {
    for (int i = 0; i < m.count(); ++i) {
        if (m.entries[static_cast<size_t>(i)].id != id) continue;
        // Opened by a key, so the keys go on from its first entry.
        openWithFirstSelected(m, i);
        if (!m.opened) m.looping = false;
        else if (!m.looping) runMenuLoop(&m);
        return true;
    }
    return false;
}

namespace {

MenuKey menuKeyOf(WPARAM key) {
    switch (key) {
    case VK_UP: return MenuKey::up;
    case VK_DOWN: return MenuKey::down;
    case VK_LEFT: return MenuKey::left;
    case VK_RIGHT: return MenuKey::right;
    case VK_HOME: return MenuKey::home;
    case VK_END: return MenuKey::end;
    case VK_RETURN: return MenuKey::enter;
    case VK_ESCAPE: return MenuKey::escape;
    default: return MenuKey::other;
    }
}

bool opensPopup(const MenuEntry& e) { return (e.flags & (kEntryOpensPopup | kEntryRightPopup)) == kEntryOpensPopup; }

// The popup that takes the keys: the innermost open one under the menu that runs
// the loop, with the menu it hangs from; none while a bar has nothing open.
struct KeyTarget {
    MenuWindow* menu = nullptr;
    MenuWindow* opener = nullptr;
};

KeyTarget keyTarget(MenuWindow& root) {
    KeyTarget t{&root, nullptr};
    while (t.menu->opened) {
        MenuEntry& open = t.menu->entries[static_cast<size_t>(t.menu->opened - 1)];
        if (!open.submenu || !IsWindow(open.popupWindow)) break;
        t.opener = t.menu;
        t.menu = open.submenu;
    }
    if (!t.menu->popup) return {};
    return t;
}

void act(MenuWindow& root, const KeyTarget& t, const MenuKeyAnswer& answer) {
    MenuWindow& m = *t.menu;
    switch (answer.move) {
    case MenuMove::none: break;
    case MenuMove::select: selectEntry(&m, answer.index); break;
    case MenuMove::openSubmenu: openWithFirstSelected(m, answer.index); break;
    case MenuMove::closeSubmenu:
        if (t.opener) {
            const int back = t.opener->opened - 1;
            openEntry(*t.opener, -1, false);
            selectEntry(t.opener, back);
        }
        break;
    case MenuMove::nextInBar:
    case MenuMove::previousInBar:
        if (!root.popup && root.count()) {
            const int by = answer.move == MenuMove::nextInBar ? 1 : -1;
            const int from = root.opened ? root.opened - 1 : 0;
            openWithFirstSelected(root, ((from + by) % root.count() + root.count()) % root.count());
        }
        break;
    case MenuMove::choose:
        if (answer.index >= 0 && answer.index < m.count()) choose(root, m.entries[static_cast<size_t>(answer.index)]);
        break;
    case MenuMove::close:
        // The outermost popup: the menu closes (a popup shown at a point is closed by
        // the code that showed it once the loop ends).
        if (!root.popup) openEntry(root, -1, false);
        root.looping = false;
        break;
    }
}

MenuKeyPlace placeOf(const MenuWindow& root, const KeyTarget& t) {
    const MenuWindow& m = *t.menu;
    MenuKeyPlace place;
    place.count = m.count();
    place.selected = m.hovered - 1;
    place.selectedOpensPopup = place.selected >= 0 && opensPopup(m.entries[static_cast<size_t>(place.selected)]);
    place.openedFromPopup = t.opener && t.opener->popup;
    place.underBar = !root.popup;
    return place;
}

// A key while a popup is open is the menu's: it never reaches the window with the
// focus. True when the message was taken.
bool takeMenuKey(MenuWindow& root, const MSG& msg) {
    const KeyTarget t = keyTarget(root);
    if (!t.menu) return false;
    switch (msg.message) {
    case WM_KEYDOWN: {
        const MenuKey key = menuKeyOf(msg.wParam);
        if (key == MenuKey::other) {
            // Its character comes as WM_CHAR: the letters of the entries.
            TranslateMessage(&msg);
            return true;
        }
        act(root, t, answerMenuKey(key, placeOf(root, t)));
        return true;
    }
    case WM_CHAR: {
        std::vector<std::u16string> labels;
        std::vector<int> letters;
        for (const MenuEntry& e : t.menu->entries) {
            labels.push_back(e.label);
            letters.push_back(e.mnemonic);
        }
        act(root, t, answerMenuLetter(static_cast<char16_t>(msg.wParam), labels, letters, placeOf(root, t)));
        return true;
    }
    case WM_KEYUP:
    case WM_DEADCHAR: return true;
    default: return false;
    }
}

}  // namespace

namespace {

Handled onLeftDown(MenuWindow& receiver, WPARAM, LPARAM lParam) {
    Hit hit = pointerMove(receiver, lParam);
    MenuWindow& m = *hit.menu;
    if (m.popup) {
        openEntry(m, hit.index, false);
        return 0;
    }
    SetActiveWindow(GetParent(receiver.window));
    m.loopWasRunning = m.looping;
    openAndTrack(m, hit.index, false);
    return 0;
}

Handled onLeftUp(MenuWindow& receiver, WPARAM, LPARAM lParam) {
    Hit hit = pointerMove(receiver, lParam);
    MenuWindow& m = *hit.menu;
    if (hit.index >= 0) {
        const MenuEntry& entry = m.entries[static_cast<size_t>(hit.index)];
        if ((entry.flags & (kEntryOpensPopup | kEntryRightPopup)) != kEntryOpensPopup) {
            choose(receiver, entry);
            return 0;
        }
    }
    openAndTrack(m, m.loopWasRunning ? -1 : hit.index, false);
    return 0;
}

Handled onRightDown(MenuWindow& receiver, WPARAM, LPARAM lParam) {
    Hit hit = pointerMove(receiver, lParam);
    MenuWindow& m = *hit.menu;
    if (hit.index >= 0 && !(m.entries[static_cast<size_t>(hit.index)].flags & kEntryOpensPopup)) {
        openEntry(m, hit.index, true);
        return 0;
    }
    openAndTrack(m, m.looping ? -1 : hit.index, true);
    return 0;
}

BOOL CALLBACK forwardActivateApp(HWND child, LPARAM lParam) {
    SendMessageW(child, WM_ACTIVATEAPP, 0, lParam);
    return TRUE;
}

Handled onActivateApp(MenuWindow& m, WPARAM active, LPARAM lParam) {
    if (active) return kDefault;
    openEntry(m, -1, false);
    if (m.hovered) {
        // Neither open nor hovered: the pointer left with the program.
        m.entries[static_cast<size_t>(m.hovered - 1)].flags &= ~(kEntryOpen | kEntryHovered);
        redrawEntry(m, m.hovered - 1);
        m.hovered = 0;
    }
    m.looping = false;
    EnumChildWindows(m.window, forwardActivateApp, lParam);
    return kDefault;
}

}  // namespace

void freeMenuEntry(MenuEntry& e) {
    e.icon = nullptr;
    if (e.command) e.command->Release();
    e.command = nullptr;
}

namespace {

// ---- window procedure ------------------------------------------------------

LRESULT onCreate(HWND window, const CREATESTRUCTW& create) {
    auto m = std::make_unique<MenuWindow>();
    m->window = window;
    m->entries.reserve(kMenuEntryLimit);
    m->createParam = create.lpCreateParams;
    if (create.lpCreateParams) m->menuId = *static_cast<const uint16_t*>(create.lpCreateParams);
    m->popup = (create.style & WS_POPUP) != 0;
    if (!SetPropW(window, kThis, m.get())) return -1;
    MenuWindow* menu = m.release();
    setMenuElements(menu, menu->popup ? "Popup" : "Menu", menu->popup ? kPopupKind : kMenuBarKind);
    MenuWindow* cell = menu;
    SendMessageW(GetParent(window), kMenuFillMessage, menu->popup ? menu->menuId : 0,
                 reinterpret_cast<LPARAM>(&cell));
    return 0;
}

// The menu's object goes here; the default processing that follows needs only the
// window.
Handled onDestroy(MenuWindow& menu, WPARAM, LPARAM) {
    const HWND window = menu.window;
    std::unique_ptr<MenuWindow> m(&menu);
    RemovePropW(window, kThis);
    if (GetCapture() == window) ReleaseCapture();
    // Its open popup goes with it.
    openEntry(*m, -1, false);
    for (auto e = m->entries.rbegin(); e != m->entries.rend(); ++e) freeMenuEntry(*e);
    // A popup that goes by other means than its opener's openEntry leaves no
    // pointer to itself behind.
    auto opener = static_cast<HWND>(RemovePropW(window, kOpener));
    if (MenuWindow* owner = menuWindowOf(opener)) {
        for (MenuEntry& e : owner->entries)
            if (e.popupWindow == window) {
                e.popupWindow = nullptr;
                e.submenu = nullptr;
            }
    }
    return kDefault;
}

Handled onSize(MenuWindow& m, WPARAM wParam, LPARAM lParam) {
    if (wParam != SIZE_MINIMIZED) layout(m, LOWORD(lParam));
    return 0;
}

Handled onEraseBackground(MenuWindow& m, WPARAM dc, LPARAM) {
    if (!m.popup && m.barElement) {
        RECT client{};
        GetClientRect(m.window, &client);
        m.barElement->drawFrame(reinterpret_cast<HDC>(dc), client, true);
    }
    return 1;
}

Handled onNcPaint(MenuWindow& m, WPARAM wParam, LPARAM lParam) {
    if (!m.barElement) return kDefault;
    return skinNonClient(m.barElement, m.window, WM_NCPAINT, wParam, lParam);
}

Handled onMouseMove(MenuWindow& m, WPARAM, LPARAM lParam) {
    if (m.entries.empty()) return kDefault;
    pointerMove(m, lParam);
    return 0;
}

// The wheel over a tab bar whose rows do not all fit moves the shown rows, one a
// notch, so that every tab can be reached by the mouse; the rows stay where the
// wheel left them until a switch brings in the selected tab's row.
Handled onWheel(MenuWindow& m, WPARAM wParam, LPARAM) {
    if (m.kind != kTabBarKind) return kDefault;
    m.wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = m.wheelRest / WHEEL_DELTA;
    if (notches == 0) return 0;
    m.wheelRest -= notches * WHEEL_DELTA;
    m.firstRow = std::max(0, m.firstRow - notches);
    m.rowsScrolled = true;
    RECT r{};
    GetWindowRect(m.window, &r);
    layout(m, r.right - r.left);
    return 0;
}

// The mouse went to a window that is no menu (a dialog took it): what was hovered is
// no longer under the pointer as far as this menu can tell.
Handled onCaptureChanged(MenuWindow& m, WPARAM, LPARAM lParam) {
    if (!m.looping && !menuWindowOf(reinterpret_cast<HWND>(lParam))) selectEntry(&m, -1);
    return kDefault;
}

constexpr MessageRow<MenuWindow&> kHandlers[] = {
    {WM_DESTROY, onDestroy},
    {WM_SIZE, onSize},
    {WM_ERASEBKGND, onEraseBackground},
    {WM_NCPAINT, onNcPaint},
    {WM_PAINT, paintMessage<paintContent, MenuWindow>},
    {WM_PRINTCLIENT, printClientMessage<paintContent, MenuWindow>},
    {WM_MOUSEMOVE, onMouseMove},
    {WM_MOUSEWHEEL, onWheel},
    {WM_LBUTTONDOWN, onLeftDown},
    {WM_LBUTTONUP, onLeftUp},
    {WM_RBUTTONDOWN, onRightDown},
    {WM_ACTIVATEAPP, onActivateApp},
    {WM_CAPTURECHANGED, onCaptureChanged},
};

LRESULT CALLBACK menuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return onCreate(window, *reinterpret_cast<CREATESTRUCTW*>(lParam));
    MenuWindow* m = menuWindowOf(window);
    if (!m) return DefWindowProcW(window, message, wParam, lParam);
    return dispatchMessage(kHandlers, *m, window, message, wParam, lParam, DefWindowProcW);
}

}  // namespace

bool registerMenuClass(HINSTANCE instance) {
    menuInstance = instance;
    freeMenuFonts();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = menuProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    bool registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    buildMenuFonts();
    return registered;
}

HFONT menuFont(int kind, int state) { return fontOf(kind, state); }

int menuIconSize() { return scale(skinDpi(), kMenuIconSize); }

void setMenuDpi(unsigned dpi) {
    if (dpi == menuDpi) return;
    menuDpi = dpi;
    buildMenuFonts();
}

void buildMenuFonts() {
    ++fontGeneration;   // every label is measured again in the new fonts
    const unsigned dpi = menuDpi ? menuDpi : systemDpi();
    for (int k = 0; k < kKinds; ++k) {
        for (int s = 0; s < kStates; ++s) {
            if (fonts[k][s]) DeleteObject(fonts[k][s]);
            LOGFONTW font = menuFontDescription(dpi);
            const std::string& face = config().value(itemKey(k, "font"));
            if (!face.empty()) {
                std::u16string wide = utf8ToUtf16(face);
                wide.resize(std::min<size_t>(wide.size(), LF_FACESIZE - 1));
                std::copy(wide.begin(), wide.end(), font.lfFaceName);
                font.lfFaceName[wide.size()] = L'\0';
            }
            const ConfigNode* size = config().find(itemKey(k, "font.size"));
            if (size && size->intValue() != 0) {
                font.lfHeight = -scale(dpi, size->intValue());
                font.lfWidth = 0;
            }
            font.lfWeight = config().value(itemKey(k, "font.bold")) == "yes" ? FW_BOLD : FW_NORMAL;
            font.lfItalic = config().value(itemKey(k, "font.italic")) == "yes";
            const std::string state = "state." + std::to_string(s);
            font.lfUnderline = config().value(itemKey(k, state + ".underline")) == "yes";
            fonts[k][s] = CreateFontIndirectW(&font);
            const ConfigNode* shift = config().find(itemKey(k, state + ".downshift"));
            downShift[k][s] = shift ? scale(dpi, shift->intValue()) : 0;
        }
    }
}

void freeMenuFonts() {
    for (auto& set : fonts)
        for (HFONT& f : set) {
            if (f) DeleteObject(f);
            f = nullptr;
        }
}

void drawMenuEntry(const MenuWindow& menu, HDC dc, int index) {
    if (index >= 0 && index < menu.count()) drawEntry(menu, dc, index);
}

unsigned menuFontGeneration() { return fontGeneration; }

MenuWindow* menuWindowOf(HWND window) {
    return window ? static_cast<MenuWindow*>(GetPropW(window, kThis)) : nullptr;
}

MenuEntry* addMenuEntry(MenuWindow* menu, uint16_t id, std::string_view label, int iconIndex, unsigned flags) {
    if (!menu || menu->count() >= (menu->kind == kTabBarKind ? kTabEntryLimit : kMenuEntryLimit)) return nullptr;
    MenuEntry& e = menu->entries.emplace_back();
    e.flags = flags;
    e.owner = menu;
    e.id = id;
    e.iconIndex = iconIndex;
    e.label = utf8ToUtf16(label);
    if (e.label.size() > kLabelLimit) e.label.resize(kLabelLimit);
    e.icon = sharedIcon(iconIndex);
    // The tab bar's owner lays it out once for all the tabs a turn of lines adds.
    if (menu->kind != kTabBarKind && IsWindowVisible(menu->window)) {
        RECT r{};
        GetWindowRect(menu->window, &r);
        SendMessageW(menu->window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    }
    return &e;
}

MenuEntry* addMenuEntryString(MenuWindow* menu, uint16_t id, int stringNumber, int iconIndex, unsigned flags) {
    std::string label = loadString(stringNumber);
    if (label.size() > 255) label.resize(255);
    return addMenuEntry(menu, id, label, iconIndex, flags);
}

void refreshEntryIcons(MenuWindow* menu) {
    if (!menu) return;
    for (MenuEntry& e : menu->entries) {
        e.icon = sharedIcon(e.iconIndex);
        e.width = -1;
    }
    InvalidateRect(menu->window, nullptr, TRUE);
}

void setMenuElements(MenuWindow* menu, std::string_view kindName, int kind) {
    if (!menu) return;
    menu->kindName = std::string(kindName);
    menu->kind = std::clamp(kind, 0, kKinds - 1);
    static constexpr const char* kBars[kKinds] = {"menu", "popup", "Tab"};
    static constexpr const char* kItems[kKinds] = {"MenuItem", "PopupItem", "TabItem"};
    menu->barElement = skinBitmap(kBars[menu->kind]);
    menu->entryElement = skinBitmap(kItems[menu->kind]);
}

void runMenuLoop(MenuWindow* menu) {
    if (!menu || menu->looping) return;
    HWND window = menu->window;
    menu->looping = true;
    while (IsWindow(window) && menuWindowOf(window) == menu && menu->looping) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the outer loop must see the quit too.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            menu->looping = false;
            return;
        }
        menu->keyboardMessage = false;
        if (msg.message == WM_CANCELMODE) {
            menu->looping = false;
            return;
        }
        MSG copy = msg;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            menu->keyboardMessage = true;
            messageHandled = false;
            if (takeMenuKey(*menu, msg)) continue;
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) menu->looping = false;
            if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_MENU) {
                // Alt leaves the menu as the system's menus do: nothing stays open.
                if (!menu->popup) openEntry(*menu, -1, false);
                menu->looping = false;
            }
        } else if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            ScreenToClient(window, &p);
            copy.hwnd = window;
            copy.message = msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
            copy.lParam = MAKELPARAM(p.x, p.y);
        } else if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            MapWindowPoints(msg.hwnd, window, &p, 1);
            copy.hwnd = window;
            copy.lParam = MAKELPARAM(p.x, p.y);
        }
        messageHandled = false;
        // Read before the dispatch, which may destroy the menu (the program closing).
        const bool keyboard = menu->keyboardMessage;
        TranslateMessage(&copy);
        DispatchMessageW(&copy);
        if (copy.hwnd != msg.hwnd && !keyboard && !messageHandled) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace selk
