/*
 * Places menu and bar entries with plain integer arithmetic, picks the state an entry is drawn in
 * and finds the entry under a point. A layout function refills the caller's rectangle list in the
 * order of the widths, and the hit test returns an index into that list. For a bar, the row
 * limiting runs once after each fresh layout, because it shifts the rectangles in place.
 */
#include "portable_ui/menu/menu_layout.h"

#include <algorithm>

namespace selk {

int menuEntryWidth(int textWidth, const SkinElement& entry, bool iconColumn, int iconSize) {
    return textWidth + entry.left + entry.right + (iconColumn ? iconSize : 0) + 2;
}

SkinRect layoutPopup(std::span<const int> widths, int entryHeight, const MenuMargins& margins,
                     std::vector<SkinRect>& rects) {
    int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    rects.clear();
    int y = margins.top;
    for (size_t i = 0; i < widths.size(); ++i, y += entryHeight)
        rects.push_back({margins.left, y, margins.left + widest, y + entryHeight});
    return {0, 0, margins.left + widest + margins.right, y + margins.bottom};
}

int layoutBar(std::span<const int> widths, int entryHeight, const MenuMargins& margins, int barWidth,
              int lineBreak, int entryBreak, std::vector<SkinRect>& rects) {
    rects.clear();
    int x = margins.left;
    int y = margins.top;
    int total = entryHeight + margins.top + margins.bottom;
    for (int width : widths) {
        // The right margin takes no part in this test. With barWidth 100, a left margin of 2 and
        // an entryBreak of 3, widths 60 and 50 give 2 to 62, then 65 + 50 passes 100 and the
        // second entry wraps to 2.
        if (barWidth < x + width) {
            x = margins.left;
            y += entryHeight + lineBreak;
            total += entryHeight + lineBreak;
        }
        rects.push_back({x, y, x + width, y + entryHeight});
        x += width + entryBreak;
    }
    return total;
}

int showBarRows(std::vector<SkinRect>& rects, int height, int entryHeight, const MenuMargins& margins, int lineBreak,
                int maxHeight, int keep, int& firstRow) {
    const int step = std::max(1, entryHeight + lineBreak);
    const int oneRow = entryHeight + margins.top + margins.bottom;
    // Undoes layoutBar's sum: with entries 20 high, margins of 2 and a lineBreak of 1, a height of
    // 66 is (66 - 24) / 21 + 1 = 3 rows, and a maxHeight of 50 fits 2.
    const int rows = (height - oneRow) / step + 1;
    const int fit = maxHeight > oneRow ? (maxHeight - oneRow) / step + 1 : 1;
    if (rows <= fit) {
        firstRow = 0;
        return height;
    }
    // Clamped first, since the caller's firstRow may date from a layout with more rows; the moves
    // for keep below stay within the same range.
    firstRow = std::clamp(firstRow, 0, rows - fit);
    if (keep >= 0 && static_cast<size_t>(keep) < rects.size()) {
        const int row = (rects[static_cast<size_t>(keep)].top - margins.top) / step;
        if (row < firstRow) firstRow = row;
        if (row >= firstRow + fit) firstRow = row - fit + 1;
    }
    const int shift = firstRow * step;
    for (SkinRect& r : rects) {
        r.top -= shift;
        r.bottom -= shift;
    }
    return oneRow + (fit - 1) * step;
}

int menuEntryState(unsigned flags, bool selected, bool marked) {
    int s = (flags & kEntryHovered ? 1 : 0) + (flags & kEntryOpen ? 2 : 0);
    // The % 5 strips an earlier column, so marked wins over selected: hovered and open is 3,
    // selected makes it 8, marked then 13.
    if (selected) s = s % 5 + 5;
    if (marked) s = s % 5 + 10;
    return s;
}

int menuEntryAt(std::span<const SkinRect> rects, int x, int y) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const SkinRect& r = rects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace selk
