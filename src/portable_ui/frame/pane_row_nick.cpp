#include "portable_ui/frame/pane_row_nick.h"

namespace selk {

std::string nickOfChannelRow(std::string_view row) {
    if (!row.empty() && std::string_view("@%+*!").find(row.front()) != std::string_view::npos)
        row.remove_prefix(1);
    return std::string(row);
}

std::optional<std::string> nickOfUserRow(std::string_view row) {
    size_t start = 0;
    for (int spaces = 0; spaces < 4; ++spaces) {
        size_t space = row.find(' ', start);
        if (space == std::string_view::npos) return std::nullopt;
        start = space + 1;
    }
    size_t end = row.find(' ', start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(row.substr(start, end - start));
}

}  // namespace selk
