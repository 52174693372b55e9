#pragma once
// WCMENU: the self-drawn window of the menu bar, every popup menu and the tab bar.
// A new menu window asks its parent for its entries (kMenuFillMessage); a chosen
// entry is posted to the parent of the menu that runs the loop as kCommandMessage
// with its request.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "portable_ui/menu/menu_layout.h"

namespace selk {

class CommandRequest;
class SkinBitmap;
struct MenuWindow;

struct MenuEntry {
    unsigned flags = 0;
    int32_t tag = 0;
    RECT rect{};
    HWND popupWindow = nullptr;
    uint16_t id = 0;
    int iconIndex = -1;
    HICON icon = nullptr;                 // shared by the entries with its index, not owned
    uint8_t marked = 0;
    int mnemonic = -1;                    // the label's underlined letter (popups), -1 none
    CommandRequest* command = nullptr;    // one reference owned
    MenuWindow* submenu = nullptr;
    MenuWindow* owner = nullptr;
    std::u16string label;                 // at most 256 units
    int width = -1;                       // measured once, -1 until then
    unsigned widthFonts = 0;              // the font set it was measured in
};

// Kinds select the font set: menu bar, popup, tab bar.
inline constexpr int kMenuBarKind = 0;
inline constexpr int kPopupKind = 1;
inline constexpr int kTabBarKind = 2;

struct MenuWindow {
    HWND window = nullptr;
    int opened = 0;      // 1 + index of the open entry, 0 for none
    int hovered = 0;     // 1 + index of the entry under the pointer
    int selected = 0;    // 1 + index of the selected tab
    int firstRow = 0;    // the first row a tab bar shows when not all fit
    int rowShift = 0;    // how far up the rows above firstRow move its tabs, in pixels
    bool rowsScrolled = false;   // the wheel moved the rows: layouts keep them until a switch
    int wheelRest = 0;   // wheel movement short of a notch
    uint16_t menuId = 0;
    const void* createParam = nullptr;   // the creator's cell: tells the tab bar's 1281 apart
    const SkinBitmap* barElement = nullptr;
    const SkinBitmap* entryElement = nullptr;
    bool looping = false;
    bool loopWasRunning = false;
    bool keyboardMessage = false;
    bool popup = false;
    std::string kindName;   // "Menu", "Popup" or "Tab"
    int kind = kMenuBarKind;
    std::vector<MenuEntry> entries;   // at most 64; never reallocated
    int count() const { return static_cast<int>(entries.size()); }
};

// Once at start-up: the class (4 extra bytes, arrow cursor, no background) and the fonts.
bool registerMenuClass(HINSTANCE instance);
// The 3 x 15 fonts and down-shifts from skin.<Menu|Popup|Tab>Item. keys; at start-up
// and after a skin change. Sizes are at 96 DPI and made at the menus' DPI.
void buildMenuFonts();
// The menus' DPI (the main window's): the fonts are made again when it changed.
void setMenuDpi(unsigned dpi);
// The font an entry of that kind is drawn in, in that state.
HFONT menuFont(int kind, int state);
// The entries' icons: kMenuIconSize at the skin's DPI.
int menuIconSize();
void freeMenuFonts();

// The state of a menu window, or nullptr.
MenuWindow* menuWindowOf(HWND window);

// A new entry with a UTF-8 label (or a string-table number); nullptr when there is
// no menu or it is full. The caller then stores command (its reference passes to
// the entry) and tag.
MenuEntry* addMenuEntry(MenuWindow* menu, uint16_t id, std::string_view label, int iconIndex, unsigned flags);
MenuEntry* addMenuEntryString(MenuWindow* menu, uint16_t id, int stringNumber, int iconIndex, unsigned flags);
// Every icon taken again from the current icon strip: after a skin change the old
// skin's icons are destroyed at the first icon asked for.
void refreshEntryIcons(MenuWindow* menu);
// Switches a bar to another pair of elements and font set (the tab bar does).
void setMenuElements(MenuWindow* menu, std::string_view kindName, int kind);

// Opens the entry at index (its popup for flags 1, or for 9 with the right button),
// closing the open one; -1 only closes. False when that entry was already open.
bool openEntry(MenuWindow& menu, int index, bool rightButton);
// Opens the entry with this id as a click on it does, with the menu loop; for the
// keys that open a menu of the menu bar. False when the menu has no such entry.
bool openEntryById(MenuWindow& menu, uint16_t id);
// Draws the entry at index onto dc at its rectangle: cell, icon, label.
void drawMenuEntry(const MenuWindow& menu, HDC dc, int index);
// Counts the font sets made (buildMenuFonts, at start-up and each skin change).
unsigned menuFontGeneration();

// Lets go of the entry's icon and releases its command.
void freeMenuEntry(MenuEntry& entry);

// The nested loop that keeps the thread's mouse on the menu while a popup is open,
// and gives the innermost open popup the keys; returns when it ends. A second call
// while it runs returns at once.
void runMenuLoop(MenuWindow* menu);

}  // namespace selk
