#include "irc/commands/own_message.h"

#include <string>

#include "chat/window_list.h"
#include "irc/message_fit.h"
#include "irc/server_connection.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

}  // namespace

bool isMessageCommand(std::string_view word) {
    return startsWithNoCase(word, "PRIVMSG") || startsWithNoCase(word, "NOTICE");
}

void sendOwnMessage(ServerConnection& c, std::string_view line) {
    // Shown with it, as it leaves (irc/sent_commands.h).
    c.sendLine(fitMessage(c, line), SentAs::ownMessage);
}

}  // namespace selk
