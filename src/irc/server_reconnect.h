#pragma once
// The channels the connection joins again after a lost link (the keys the user
// typed are kept by irc/join_keys.h as the JOINs leave).
#include <string_view>
#include <vector>

#include "irc/join_lines.h"

namespace selk {

class ServerConnection;

// The channel windows still open, in list order, each with its key: the one the
// server reported (MODE +k, 324) while the channel is keyed, else the one the user
// gave with JOIN, else the favourite's. Favourites the welcome joins by itself
// with that same key are left out.
std::vector<ChannelJoin> channelsToRejoin(ServerConnection& connection);

}  // namespace selk
