#pragma once
// Choosing the nick at registration and the joins after the welcome.
namespace selk {

class ServerConnection;

// Until registration has completed: the irc.nick child at the next position, sent
// with NICK; the prompt when that position is empty.
void nextNick(ServerConnection& connection);
// The nick prompt. Accepted: the nick is stored among the first two irc.nick
// entries and sent. Cancelled before registration: the connection is closed.
void askNick(ServerConnection& connection);
// After 001: the channel of an irc:// address, or the favourites; then onConnect.
void joinOnWelcome(ServerConnection& connection);

}  // namespace selk
