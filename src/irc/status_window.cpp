#include "irc/status_window.h"

#include "chat/window_list.h"
#include "irc/server_connection.h"

namespace selk {

ChatWindow& status(ServerConnection& connection) { return *connection.windows()->status(); }
void separator(ServerConnection& connection) { status(connection).printSeparator(); }

void separatorAfter(ServerConnection& connection, const ChatWindow& window) {
    if (&window == connection.windows()->status()) separator(connection);
}

}  // namespace selk
