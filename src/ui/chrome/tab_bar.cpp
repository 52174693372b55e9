#include "ui/chrome/tab_bar.h"

#include "chat/window_kinds.h"
#include "irc/commands/command_request.h"
#include "ui/metrics.h"

namespace selk {

const uint16_t* tabBarCell() {
    static const uint16_t cell = 0;
    return &cell;
}

HWND createTabBar(HWND parent, HINSTANCE instance) {
    HWND window = CreateWindowExW(0, L"WCMENU", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  scale(parent, 64), scale(parent, 64), scale(parent, 128), scale(parent, 128), parent, nullptr, instance, const_cast<uint16_t*>(tabBarCell()));
    if (!window) return nullptr;
    setMenuElements(menuWindowOf(window), "Tab", kTabBarKind);
    paintTabBarBuffered(window);
    return window;
}

MenuEntry* addTab(MenuWindow* tabs, uint16_t windowId, std::string_view caption, int kind) {
    MenuEntry* entry = addMenuEntry(tabs, windowId, caption, windowKind(kind).icon, kTabFlags);
    if (entry) entry->command = CommandRequest::create(packCode("CHSW"), windowId);
    return entry;
}

namespace {

// Only the tab that changed is drawn again, not the whole bar.
void redrawTab(const MenuWindow& menu, int selected) {
    if (selected < 1 || selected > menu.count()) return;
    InvalidateRect(menu.window, &menu.entries[static_cast<size_t>(selected - 1)].rect, FALSE);
}

// A tab in a row the bar does not show: the bar is laid out again to show it.
void showSelectedRow(const MenuWindow& menu) {
    if (menu.selected < 1 || menu.selected > menu.count()) return;
    RECT client{};
    GetClientRect(menu.window, &client);
    const RECT& tab = menu.entries[static_cast<size_t>(menu.selected - 1)].rect;
    if (tab.top >= client.top && tab.bottom <= client.bottom) return;
    SendMessageW(menu.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

}  // namespace

void selectMenuEntry(MenuWindow* menu, uint16_t id) {
    if (!menu) return;
    menu->rowsScrolled = false;
    redrawTab(*menu, menu->selected);
    menu->selected = 0;
    for (int i = 0; i < menu->count(); ++i)
        if (menu->entries[static_cast<size_t>(i)].id == id) menu->selected = i + 1;
    redrawTab(*menu, menu->selected);
    showSelectedRow(*menu);
}

void setEntryMark(MenuWindow* menu, uint16_t id, uint8_t value) {
    if (!menu) return;
    for (int i = 0; i < menu->count(); ++i) {
        MenuEntry& e = menu->entries[static_cast<size_t>(i)];
        if (e.id != id || e.marked == value) continue;
        e.marked = value;
        redrawTab(*menu, i + 1);
    }
}

uint8_t entryMark(const MenuWindow* menu, uint16_t id) {
    if (!menu) return 0;
    for (const MenuEntry& e : menu->entries)
        if (e.id == id) return e.marked;
    return 0;
}

uint16_t selectedEntryId(const MenuWindow* menu) {
    if (!menu || menu->selected < 1 || menu->selected > menu->count()) return 0;
    return menu->entries[static_cast<size_t>(menu->selected - 1)].id;
}

void removeMenuEntry(MenuWindow* menu, uint16_t id) {
    if (!menu) return;
    int index = -1;
    for (int i = 0; i < menu->count() && index < 0; ++i)
        if (menu->entries[static_cast<size_t>(i)].id == id) index = i;
    if (index < 0) return;
    // A tab pressed or with its menu open is closed first; the open and hovered
    // marks follow the tabs that move up.
    if (menu->opened == index + 1) openEntry(*menu, -1, false);
    if (menu->opened > index + 1) --menu->opened;
    if (menu->hovered == index + 1) menu->hovered = 0;
    if (menu->hovered > index + 1) --menu->hovered;
    // Its icon and request go with it: the entries after it are moved, not copied.
    freeMenuEntry(menu->entries[static_cast<size_t>(index)]);
    menu->entries.erase(menu->entries.begin() + index);
    RECT r{};
    GetWindowRect(menu->window, &r);
    SendMessageW(menu->window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    InvalidateRect(menu->window, nullptr, TRUE);
}

}  // namespace selk
