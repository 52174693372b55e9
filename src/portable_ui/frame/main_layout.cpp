#include "portable_ui/frame/main_layout.h"

#include <algorithm>
#include <cctype>

namespace selk {
namespace {

bool beginsWith(std::string_view token, std::string_view word) {
    if (token.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(token[i])) != word[i]) return false;
    return true;
}

}  // namespace

LayoutTable parseLayout(std::string_view layout) {
    LayoutTable table;
    layout = layout.substr(0, std::min(layout.size(), kLayoutTextLimit));
    bool fromTop = true;
    while (true) {
        size_t end = layout.find(':');
        std::string_view token = layout.substr(0, end);
        auto add = [&](LayoutElement element) {
            if (table.count < kLayoutEntryLimit) table.entries[table.count++] = {fromTop, element};
        };
        if (beginsWith(token, "menu")) add(LayoutElement::menuBar);
        else if (beginsWith(token, "input")) add(LayoutElement::inputLine);
        else if (beginsWith(token, "tab")) add(LayoutElement::tabStrip);
        else if (beginsWith(token, "channel")) fromTop = false;
        if (end == std::string_view::npos) break;
        layout.remove_prefix(end + 1);
    }
    return table;
}

PaneArea stackLayout(const LayoutTable& table, int clientHeight, const ElementHeight& heightOf,
                     const PlaceElement& place) {
    int top = 0;
    int remaining = clientHeight;
    for (size_t i = 0; i < table.count; ++i) {
        const LayoutEntry& entry = table.entries[i];
        int height = heightOf(entry.element);
        if (height < 0) continue;
        if (entry.fromTop) {
            height = place(entry.element, top, height);
            top += height;
        } else {
            height = place(entry.element, top + remaining - height, height);
        }
        remaining -= height;
    }
    return {top, std::max(remaining, 0)};
}

}  // namespace selk
