#pragma once
// What the connection notes of its own sent lines for staying connected, and the
// channels it joins again after a lost link.
#include <string_view>
#include <vector>

#include "irc/join_lines.h"

namespace selk {

class ServerConnection;

// A QUIT the user sent ends the link by the user's word; a JOIN's keys are kept
// for joining again.
void noteSentCommand(ServerConnection& connection, std::string_view line);

// The channel windows still open, in list order, each with its key: the one the
// server reported (MODE +k, 324) while the channel is keyed, else the one the user
// gave with JOIN, else the favourite's. Favourites the welcome joins by itself
// with that same key are left out.
std::vector<ChannelJoin> channelsToRejoin(ServerConnection& connection);

}  // namespace selk
