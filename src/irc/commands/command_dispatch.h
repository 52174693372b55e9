#pragma once
// Carries out a command code: the main window calls it for message 1282, and the
// codes that chain (COAT, COAW) call it with a request of their own.
#include "irc/commands/command_context.h"

namespace selk {

class CommandRequest;

inline constexpr size_t kModeTopicLimit = 255;

// Runs the request's code and releases the request (its reference passes here).
// An unknown code prints the fatal-error line into the status window.
void dispatchCommand(CommandContext& context, CommandRequest* request);

}  // namespace selk
