#pragma once
// How the user's own message is shown: in its target's window as the others see
// it, or, when the target has no window, in the status window after "-> target". Shown when it is sent, or, when the
// server echoes messages back (echo-message), as the server's echo arrives: once.
namespace selk {

class ServerConnection;
struct IrcMessage;

// "PRIVMSG target :text" or "NOTICE target :text", parsed; of the CTCPs only an
// action is shown, in a window opened for its target.
void showOwnMessage(ServerConnection& connection, const IrcMessage& message);

// The server sends the client's own messages back, and they are shown from there.
bool serverEchoesMessages(const ServerConnection& connection);

}  // namespace selk
