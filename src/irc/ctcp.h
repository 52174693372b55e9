#pragma once
// CTCP: requests in PRIVMSG and replies in NOTICE, framed by the byte 1, and the
// echo of the client's own messages into its windows.
#include <string_view>

namespace selk {

class ServerConnection;

// The current message is a PRIVMSG with a CTCP keyword.
void handleCtcpRequest(ServerConnection& connection);
// The current message is a NOTICE with a CTCP keyword.
void handleCtcpReply(ServerConnection& connection);
// Shows an outgoing PRIVMSG or NOTICE line as the client's own message.
void echoOwnMessage(ServerConnection& connection, std::string_view line);

}  // namespace selk
