#pragma once
// The client's own commands, the words of a line that begin with '!'.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "irc/commands/command_context.h"
#include "irc/commands/help_command.h"

namespace selk {

class ChatWindow;

// Runs the internal command (word with its '!', compared case-insensitively) with
// the effective parameters; an unknown word prints string 16475 in the window.
void runInternalCommand(CommandContext& context, ChatWindow& window, std::string_view word,
                        std::optional<std::string_view> parameters);

// Their lines in /help, in the same order.
std::span<const CommandHelp> internalCommandHelp();

// The words runInternalCommand knows, with their '!', in upper case.
std::vector<std::string_view> internalCommandWords();

}  // namespace selk
