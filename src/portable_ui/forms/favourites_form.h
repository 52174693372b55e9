#pragma once
// The favourites organiser (8198): the favourite channels are the values of the
// children of irc.channel, the check box is options.joinonconnect.
#include <string>
#include <vector>

#include "config/config_node.h"

namespace selk {

inline constexpr size_t kFavouriteBytes = 63;

// The entries in the order they are added to the list: last child first.
std::vector<std::string> favouritesAtOpening(const ConfigTree& tree);

// Apply: options.joinonconnect, then irc.channel replaced by the entries in the
// order given, numbered from 0 and cut to 63 bytes. An empty entry is left out:
// it would end the numbered list and hide every entry after it.
void storeFavourites(ConfigTree& tree, const std::vector<std::string>& entries, bool joinOnConnect);

}  // namespace selk
