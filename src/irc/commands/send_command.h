#pragma once
#include <cstdint>
#include <string_view>

#include "irc/commands/command_code.h"
#include "irc/commands/command_context.h"

namespace selk {

// A new request for the code, sent to the main window (message 1282, carried out
// before this returns). Without a main window the request is dropped.
void sendCommand(CommandContext& context, CommandCode code, int32_t number = 0);
void sendCommand(CommandContext& context, CommandCode code, std::string_view text);

}  // namespace selk
