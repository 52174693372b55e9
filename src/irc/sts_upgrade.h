#pragma once
// What the connection does with a server's "sts" (irc/sts_policy.h): the plain
// link is left for the TLS port at once, a TLS link's policy is stored, renewed
// or cleared, and a link's end moves its policy's end on.
#include <string_view>

namespace selk {

class ServerConnection;

// The complete capability list of this link: true when the link is being closed
// for a TLS one (nothing more is to be sent on it).
bool takeStsOffer(ServerConnection& connection, std::string_view capabilities);
// The link ends (before its socket closes).
void stsLinkEnds(ServerConnection& connection);
// At connect, once the link's plan is made: a plain entry made TLS is said.
void reportStsPlan(ServerConnection& connection);

}  // namespace selk
