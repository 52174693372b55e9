#pragma once
#include <string>
#include <vector>

#include "config/config_node.h"

namespace selk {

// The favourite entries "irc.channel.N" in position order, up to the first empty one.
std::vector<std::string> favouriteEntries(const ConfigTree& tree);

// A favourite's name: the entry up to its first space (a key may follow).
std::string_view favouriteName(std::string_view entry);

}  // namespace selk
