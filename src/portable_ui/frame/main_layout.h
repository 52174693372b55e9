#pragma once
// How the main window stacks its bars and the input line around the chat panes,
// from the skin's layout string ("menu:tab:channel:input"): the elements before
// "channel" are stacked down from the top, those after it up from the bottom, and
// the panes fill what is left between them.
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace selk {

enum class LayoutElement : int { menuBar = 0, inputLine = 1, tabStrip = 2 };

struct LayoutEntry {
    bool fromTop = true;
    LayoutElement element = LayoutElement::menuBar;
};

inline constexpr size_t kLayoutEntryLimit = 9;
inline constexpr size_t kLayoutTextLimit = 255;

struct LayoutTable {
    std::array<LayoutEntry, kLayoutEntryLimit> entries{};
    size_t count = 0;
};

// Tokens are told apart by their beginning in any letter case ("menu", "input",
// "tab"; "channel" turns to from-the-bottom). Other tokens lay out nothing. The
// text is read up to 255 bytes and the table keeps the first 9 entries.
LayoutTable parseLayout(std::string_view layout);

struct PaneArea {
    int top = 0;
    int height = 0;
};

// Places one element: its new top and height (the full width is the caller's);
// returns the height it really took, which may differ (a tab bar wraps into rows).
using PlaceElement = std::function<int(LayoutElement element, int top, int height)>;
// The element's current height; -1 when the element does not exist (it then takes
// no room).
using ElementHeight = std::function<int(LayoutElement element)>;

// Stacks the table's elements in a client area of that height and returns the
// area left to the chat panes.
PaneArea stackLayout(const LayoutTable& table, int clientHeight, const ElementHeight& heightOf,
                     const PlaceElement& place);

}  // namespace selk
