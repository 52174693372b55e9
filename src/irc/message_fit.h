#pragma once
// A chat message (PRIVMSG or NOTICE) as it may leave. A server takes a line of at
// most 512 bytes with its CR LF, and it passes a message on to the others with
// the sender's prefix ":nick!user@host " in front, within the same limit: a longer
// message would reach them cut by the server, or not at all. It leaves cut here
// instead, so that what the own window shows is what the others get.
#include <string>
#include <string_view>

namespace selk {

class ServerConnection;

// The line's first line (nothing after a line break is sent); when that can be
// sent at all (kSendLimit), cut after the last whole character that still fits
// beside the prefix the own nick gets, counted in the wire code page. A closing
// CTCP mark stays the last byte. A line that fits comes back unchanged.
std::string fitMessage(std::string_view line, std::string_view ownNick, unsigned codePage);
// The same with the connection's own nick and wire code page.
std::string fitMessage(ServerConnection& connection, std::string_view line);

}  // namespace selk
