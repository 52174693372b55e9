#pragma once
// The connection's status window, where the replies and events that have no window
// of their own are printed. It exists for as long as the connection dispatches.
namespace selk {

class ChatWindow;
class ServerConnection;

ChatWindow& status(ServerConnection& connection);
// The empty line that ends a block of replies in the status window (one, however
// many blocks end).
void separator(ServerConnection& connection);
// The same after a line printed in that window, when it is the status window.
void separatorAfter(ServerConnection& connection, const ChatWindow& window);

}  // namespace selk
