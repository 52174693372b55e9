#pragma once
// The arithmetic of the menu windows: entry widths, the rows of a bar, the column
// of a popup, the state cell an entry is drawn from, and the entry under a point.
#include <span>
#include <vector>

#include "skin/skin_element.h"

namespace selk {

inline constexpr int kMenuIconSize = 16;
inline constexpr int kMenuEntryLimit = 64;
// The tab bar holds a tab for every chat window, however many a flood of new
// queries opens (window ids are 16 bits wide).
inline constexpr int kTabEntryLimit = 0xFFFF;

// Entry flags.
inline constexpr unsigned kEntryOpensPopup = 1;
inline constexpr unsigned kEntryIconColumn = 4;
inline constexpr unsigned kEntryRightPopup = 8;
inline constexpr unsigned kEntryHovered = 16;
inline constexpr unsigned kEntryOpen = 32;

// Text width plus the entry element's side slices, the icon column when there is
// one, and 2 pixels.
int menuEntryWidth(int textWidth, const SkinElement& entry, bool iconColumn, int iconSize = kMenuIconSize);

// The margins of the background element.
struct MenuMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A popup: entries one under the other, all as wide as the widest; the window's
// outer size.
SkinRect layoutPopup(std::span<const int> widths, int entryHeight, const MenuMargins& margins,
                     std::vector<SkinRect>& rects);
// A bar of the given width: entries wrap into rows before an entry that would
// pass the right edge (also the first of a row); the total height.
int layoutBar(std::span<const int> widths, int entryHeight, const MenuMargins& margins, int barWidth,
              int lineBreak, int entryBreak, std::vector<SkinRect>& rects);

// A bar whose rows are taller than maxHeight shows only the rows that fit (one at
// least), from firstRow on: every rectangle moves up by the rows above it, so the
// other rows lie outside the bar, neither drawn nor hit. firstRow moves as little
// as needed to show the row of the entry at index keep (-1: none). Takes the
// height layoutBar gave; returns the bar's height.
int showBarRows(std::vector<SkinRect>& rects, int height, int entryHeight, const MenuMargins& margins, int lineBreak,
                int maxHeight, int keep, int& firstRow);

// State 0-14 of an entry: hovered 1, open 2; the selected tab moves to the second
// column, a marked one to the third.
int menuEntryState(unsigned flags, bool selected, bool marked);

// The first rectangle holding the point (left and top inclusive), or -1.
int menuEntryAt(std::span<const SkinRect> rects, int x, int y);

}  // namespace selk
