#pragma once
// What the user sends as a message: typed chat text, or a PRIVMSG or NOTICE
// command. It leaves fitted to what a server passes on (irc/message_fit.h) and is
// shown first, whether or not the socket takes it, in the window of its target as
// the user's own message, action or notice: as the others get it.
#include <string_view>

namespace selk {

class ServerConnection;

// The command words whose lines are sent as messages: PRIVMSG and NOTICE in any
// letter case, and any longer word that begins with one of them (fitted like a
// message, shown only when it is one of the two).
bool isMessageCommand(std::string_view word);

// Shows and sends one message line, "PRIVMSG target :text" or "NOTICE target :text".
void sendOwnMessage(ServerConnection& connection, std::string_view line);

}  // namespace selk
