#include "app/main_window_tabs.h"

#include "app/main_window.h"
#include "ui/chrome/tab_bar.h"

namespace selk {
namespace {

MenuWindow* tabs() {
    HWND strip = mainWindow().tabStrip;
    return strip ? menuWindowOf(strip) : nullptr;
}

// The tab bar may take more or fewer rows: the panes follow, once for all the
// tabs that change together.
void relayout() { requestMainLayout(); }

uint16_t tabId(int32_t id) { return static_cast<uint16_t>(id); }

}  // namespace

void addTab(int32_t id, int32_t kind, std::string_view caption) {
    if (MenuWindow* strip = tabs()) {
        selk::addTab(strip, tabId(id), caption, kind);
        relayout();
    }
}

void removeTab(int32_t id) {
    if (MenuWindow* strip = tabs()) {
        removeMenuEntry(strip, tabId(id));
        relayout();
    }
}

void selectTab(int32_t id) { selectMenuEntry(tabs(), tabId(id)); }
void markTab(int32_t id, int mark) { setEntryMark(tabs(), tabId(id), static_cast<uint8_t>(mark)); }

int tabMark(int32_t id) {
    MenuWindow* strip = tabs();
    if (!strip) return -1;
    for (const MenuEntry& e : strip->entries)
        if (e.id == tabId(id)) return e.marked;
    return -1;
}

int32_t selectedTabId() {
    MenuWindow* strip = tabs();
    return strip && strip->selected ? selectedEntryId(strip) : -1;
}

}  // namespace selk
