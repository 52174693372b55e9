#pragma once
// The tab strip of the main window: a WCMENU bar with the Tab and TabItem elements
// and the tab font set, one entry per chat window (flags 9, a CHSW request), the
// current window's tab selected and tabs with unseen text marked.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "ui/chrome/menu_window.h"

namespace selk {

inline constexpr unsigned kTabFlags = kEntryOpensPopup | kEntryRightPopup;   // 9

// The creation parameter of the tab bar: its 1281 has lParam's menu pointing at a
// MenuWindow whose createParam is this cell, and gets no entries.
const uint16_t* tabBarCell();

// A visible child of the parent (128 x 128 at (64, 64)), switched to the tab
// elements and font set. nullptr when WCMENU is not registered.
HWND createTabBar(HWND parent, HINSTANCE instance);

// From then on the bar paints what it must through a memory bitmap
// (tab_bar_paint.cpp).
void paintTabBarBuffered(HWND tabBar);

// A tab for a chat window: the icon of its kind's row, flags 9, a "CHSW" request with the id.
MenuEntry* addTab(MenuWindow* tabs, uint16_t windowId, std::string_view caption, int windowKind);

void selectMenuEntry(MenuWindow* menu, uint16_t id);
void setEntryMark(MenuWindow* menu, uint16_t id, uint8_t value);
uint8_t entryMark(const MenuWindow* menu, uint16_t id);
uint16_t selectedEntryId(const MenuWindow* menu);
void removeMenuEntry(MenuWindow* menu, uint16_t id);

}  // namespace selk
