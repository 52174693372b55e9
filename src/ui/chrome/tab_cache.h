#pragma once
// Every tab of the tab bar kept as last drawn, in one bitmap laid out as the bar
// would be with all its rows shown. When the shown rows change (a switch to a tab
// in a row not shown) the tabs that look as they did are copied from it instead
// of being drawn again from their pieces (cell, icon, colour, text), and the tabs
// of the rows not shown are drawn into it while the program has nothing else to
// do. Only for skins whose tabs cover their rectangle whole: a tab's pixels then
// do not depend on the bar behind it or on the row it is shown in.
#include <windows.h>

#include "ui/chrome/menu_window.h"

namespace selk {

// Draws the tab at index onto dc as the menu window draws it: copied when kept
// and unchanged, otherwise drawn and, on a memory DC, kept.
void paintTab(const MenuWindow& menu, HDC dc, int index);

// Draws up to budget tabs not kept yet into the bitmap; false when every tab is
// kept (or the skin's tabs cannot be kept).
bool fillTabCache(const MenuWindow& menu, int budget);

// The bitmap let go of (the bar is destroyed).
void freeTabCache(const MenuWindow& menu);

}  // namespace selk
