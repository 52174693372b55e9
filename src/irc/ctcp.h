#pragma once
// CTCP: requests in PRIVMSG and replies in NOTICE, framed by the byte 1.
#include <string_view>

namespace selk {

class ServerConnection;

// The current message is a PRIVMSG with a CTCP keyword.
void handleCtcpRequest(ServerConnection& connection);
// The current message is a NOTICE with a CTCP keyword.
void handleCtcpReply(ServerConnection& connection);

}  // namespace selk
