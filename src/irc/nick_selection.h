#pragma once
// Choosing the nick at registration and the joins after the welcome.
#include <string_view>

namespace selk {

class ServerConnection;

// Until registration has completed: the irc.nick child at the position tried next
// (0 after connecting, one further after each refusal), sent with NICK; the prompt
// once the list is used up.
void nextNick(ServerConnection& connection);
// The nick prompt. Accepted: the nick is stored among the first two irc.nick
// entries and sent. Cancelled before registration: the connection is closed.
// While it is open, a second one does not open.
void askNick(ServerConnection& connection);
// After 001: the channel of an irc:// address, or the favourites; then onConnect.
void joinOnWelcome(ServerConnection& connection);

// Every line the connection sends passes here: a NICK command is remembered as the
// nick sent last, not yet refused.
void noteSentNick(ServerConnection& connection, std::string_view line);
// A refusal of a nick (433, 437, 432 name it; 431, "no nickname given", names none
// and answers only a NICK without one): true when it answers the NICK sent last and
// is the first answer to it, which is then acted on. A refusal of a nick the client
// did not send last, one that had been read before that NICK went out, or a second
// one changes nothing, so a burst of refusals costs at most one next nick or prompt.
// The nick the server names may be the one sent, cut to the server's length limit.
bool takeNickRefusal(ServerConnection& connection, std::string_view refused);

}  // namespace selk
