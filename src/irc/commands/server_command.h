#pragma once
#include <string_view>

#include "irc/commands/command_context.h"

namespace selk {

inline constexpr size_t kServerHostLimit = 127;
inline constexpr int kDefaultIrcPort = 6667;

// !SERVER host[:port] or host port: selects (or adds) the entry of the server
// list and connects, after asking when a connection is open. With no host, or a
// port that reads as 0, the settings dialog opens on its connection page.
void runServerCommand(CommandContext& context, std::string_view parameters);

}  // namespace selk
