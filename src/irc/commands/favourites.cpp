/*
 * Reads the favourites from the configuration tree, and splits a name from its entry.
 */
#include "irc/commands/favourites.h"

namespace selk {

std::vector<std::string> favouriteEntries(const ConfigTree& tree) {
    std::vector<std::string> entries;
    // Without the node the result is simply empty.
    if (const ConfigNode* list = tree.find("irc.channel"))
        for (const auto& child : list->children()) {
            if (child->value().empty()) break;
            entries.push_back(child->value());
        }
    return entries;
}

std::string_view favouriteName(std::string_view entry) { return entry.substr(0, entry.find(' ')); }

}  // namespace selk
