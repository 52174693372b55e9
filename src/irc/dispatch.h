#pragma once
// Acting on the current message of the connection: commands by name, numeric
// replies by number, anything else reported as unknown (16440, code 11).
namespace selk {

class ServerConnection;

void dispatchMessage(ServerConnection& connection);

// The numeric replies; false when the command is no numeric the client knows.
bool dispatchNumeric(ServerConnection& connection);

// The report of a command or numeric the client does not know.
void reportUnknownCommand(ServerConnection& connection);

}  // namespace selk
