#include "irc/commands/interpreter.h"

#include <string>

#include "chat/chat_window.h"
#include "chat/cut_text.h"
#include "chat/window_list.h"
#include "irc/commands/input_expansion.h"
#include "irc/commands/internal_commands.h"
#include "irc/commands/own_message.h"
#include "irc/commands/scheduled_events.h"
#include "irc/server_connection.h"
#include "platform/platform.h"
#include "text/string_names.h"

namespace selk {
namespace {

using text::kNotOnChannel;
constexpr int kNotOnChannelCode = 2;

void sendChatText(CommandContext& context, ChatWindow& window, std::string_view line) {
    if (window.name().empty()) {
        window.printString(kMessageInternal, kNotOnChannel, kNotOnChannelCode);
        return;
    }
    if (!context.connection) return;
    std::string text = "PRIVMSG ";
    text += window.name();
    text += " :";
    text += line;
    sendOwnMessage(*context.connection, text);
}

void sendIrcCommand(CommandContext& context, std::string_view word, std::optional<std::string_view> parameters) {
    if (!context.connection) return;
    std::string text(word);
    if (parameters) {
        text += ' ';
        text += *parameters;
    }
    if (isMessageCommand(word))
        sendOwnMessage(*context.connection, text);
    else
        context.connection->sendLine(text);
}

}  // namespace

void executeInput(CommandContext& context, ChatWindow& window, std::string_view line,
                  std::optional<std::string_view> parameters) {
    if (line.empty() || line.front() != '/') {
        sendChatText(context, window, line);
        return;
    }
    const std::string expanded = expandLine(line, window.name(), parameters);
    std::string_view command = std::string_view(expanded).substr(1);
    size_t space = command.find(' ');
    std::string word(cutText(command.substr(0, space), kCommandWordLimit));
    std::optional<std::string_view> rest;
    if (space != std::string_view::npos) rest = command.substr(space + 1);

    if (!parameters && context.config) {
        if (const ConfigNode* alias = context.config->find("aliases." + word)) {
            // Copied: the alias may change its own key while it runs.
            std::string body = "/" + alias->value();
            executeInput(context, window, body, rest ? *rest : std::string_view());
            return;
        }
    }
    std::optional<std::string_view> effective = rest ? rest : parameters;
    if (!word.empty() && word.front() == '!') runInternalCommand(context, window, word, effective);
    else sendIrcCommand(context, word, effective);
}

ExecuteInput inputRunner(CommandContext& context) {
    return [&context](ChatWindow& window, std::string_view line, std::string_view data) {
        executeInput(context, window, line, data.empty() ? std::nullopt : std::optional<std::string_view>(data));
    };
}

std::function<void(ChatWindow&, std::string_view)> lineRunner(CommandContext& context) {
    return [&context](ChatWindow& window, std::string_view line) { executeInput(context, window, line); };
}

void fireScheduledEvent(CommandContext& context, std::string_view name) {
    if (!context.config) return;
    fireEvent(*context.config, inputRunner(context), context.windows, name);
}

void runScheduledEvents(CommandContext& context) {
    if (!context.events || !platform().clock) return;
    context.events->runDue(platform().clock->tickCount(),
                           [&context](const std::string& name) { fireScheduledEvent(context, name); });
}

}  // namespace selk
