#pragma once
// The interpreter of one input line in the context of one chat window: chat text
// for the window's target, or "/word rest" — expanded ($ sequences), replaced by
// an alias ("aliases.<word>") when the call has no parameter text, then run as an
// internal command (a word beginning with '!') or sent to the server as typed.
#include <functional>
#include <optional>
#include <string_view>

#include "irc/commands/command_context.h"
#include "irc/event_hooks.h"

namespace selk {

class ChatWindow;

inline constexpr size_t kCommandWordLimit = 63;

// No parameter text (nullopt) and an empty one differ: aliases apply only to the
// first, and $0 reads a space from it.
void executeInput(CommandContext& context, ChatWindow& window, std::string_view line,
                  std::optional<std::string_view> parameters = std::nullopt);

// The event hooks' runner: data as the parameter text, none when it is empty
// (every event but onJoining passes none, and a nick is never empty).
ExecuteInput inputRunner(CommandContext& context);
// The chat windows' runner: a line with no parameter text.
std::function<void(ChatWindow&, std::string_view)> lineRunner(CommandContext& context);

// Runs the event's lines in the status window with no data (a !THROW that fell due).
void fireScheduledEvent(CommandContext& context, std::string_view name);
// The main window's timer tick: the scheduled events that are due now.
void runScheduledEvents(CommandContext& context);

}  // namespace selk
