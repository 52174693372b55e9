#include "irc/commands/own_message.h"

#include <string>

#include "chat/window_list.h"
#include "irc/message_fit.h"
#include "irc/own_message_view.h"
#include "irc/server_connection.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

// The line is read as the server reads it.
void showOwnLine(ServerConnection& c, std::string_view line) {
    std::string copy(line);
    IrcMessage m;
    if (parseMessage(std::span<char>(copy.data(), copy.size()), m)) showOwnMessage(c, m);
}

}  // namespace

bool isMessageCommand(std::string_view word) {
    return startsWithNoCase(word, "PRIVMSG") || startsWithNoCase(word, "NOTICE");
}

void sendOwnMessage(ServerConnection& c, std::string_view line) {
    const std::string fitted = fitMessage(c, line);
    // A server that echoes messages shows this one when its echo comes back; one
    // that is not sent comes back never, and is shown here.
    if (serverEchoesMessages(c)) {
        if (!c.sendLine(fitted)) showOwnLine(c, std::string_view(fitted).substr(0, kSendLimit - 1));
        return;
    }
    // A line too long to be sent is still shown, as much of it as one line holds.
    showOwnLine(c, std::string_view(fitted).substr(0, kSendLimit - 1));
    c.sendLine(fitted);
}

}  // namespace selk
