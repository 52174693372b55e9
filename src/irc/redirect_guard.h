#pragma once
// How far the client follows a server's redirect (numeric 010): a server that
// points at itself, or a chain of servers that point on and on, would otherwise
// have the client connect again at once without end and fill the server list.
#include <string_view>

#include "config/config_node.h"

namespace selk {

class ServerConnection;

// Redirects followed in a row, without a welcome between them.
inline constexpr int kRedirectsInARow = 3;

enum class RedirectVerdict { follow, toSameServer, tooMany };

// Whether a redirect to address and port is followed: never to the server the
// link is on (volatile.server), and at most kRedirectsInARow times in a row. A
// followed redirect is counted (volatile.redirects).
RedirectVerdict judgeRedirect(ConfigTree& tree, std::string_view address, int port);

// judgeRedirect for a received 010; a refused redirect is said in the status
// window, and the client stays where it is.
bool followRedirect(ServerConnection& connection, std::string_view address, int port);

// The server's welcome ends a row of redirects.
void endRedirectRow(ConfigTree& tree);

}  // namespace selk
