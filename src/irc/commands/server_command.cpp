#include "irc/commands/server_command.h"

#include <string>

#include "chat/cut_text.h"
#include "config/config_number.h"
#include "irc/commands/command_code.h"
#include "irc/commands/send_command.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "platform/platform.h"
#include "platform/prompts.h"
#include "text/string_names.h"
#include "text/string_table.h"

namespace selk {
namespace {

using text::kConnectionCaption;
using text::kAlreadyConnected;
constexpr unsigned kYesNo = 4;          // MB_YESNO
constexpr int kHighestPort = 65535;
constexpr size_t kBoxTextLimit = 1023;

struct ServerTarget {
    std::string host;
    int port = kDefaultIrcPort;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// "host:port", "host port" or "host"; the port is read as a decimal number.
ServerTarget readTarget(std::string_view parameters) {
    std::string text(parameters);
    if (size_t colon = text.find(':'); colon != std::string::npos) text[colon] = ' ';
    std::string_view rest = text;
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    ServerTarget target;
    target.host = cutText(rest.substr(0, end), kServerHostLimit);
    rest.remove_prefix(end);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty()) target.port = readDecimal(rest);
    return target;
}

bool confirmReconnect() {
    MessageBoxes* boxes = platform().messageBoxes;
    if (!boxes) return true;
    std::string text = loadString(kAlreadyConnected, kBoxTextLimit);
    std::string caption = loadString(kConnectionCaption, kBoxTextLimit);
    return boxes->show(text, caption, kYesNo) == kAnswerYes;
}

// The first index from the number of entries on that no entry has: the new entry
// goes after the others and never over one of them.
int newServerIndex(const ConfigTree& tree) {
    const ConfigNode* servers = tree.find("server");
    int index = servers ? static_cast<int>(servers->count()) : 0;
    while (tree.find("server." + std::to_string(index))) ++index;
    return index;
}

int selectServer(ConfigTree& tree, const ServerTarget& target) {
    int found = findServer(tree, target.host, target.port);
    if (found >= 0) return found;
    int index = newServerIndex(tree);
    ConfigNode& entry = tree.at("server." + std::to_string(index));
    entry.setValue(target.host);
    entry.at(".addr").setValue(target.host);
    entry.at(".port").setInt(target.port);
    entry.at(".group").setInt(0);
    return index;
}

}  // namespace

void runServerCommand(CommandContext& context, std::string_view parameters) {
    ServerTarget target = readTarget(parameters);
    if (target.host.empty() || target.port <= 0 || target.port > kHighestPort) {
        sendCommand(context, packCode("FIOP"), kConnectionPage);
        return;
    }
    ServerConnection* connection = context.connection;
    if (connection && connection->connected() && !confirmReconnect()) return;
    if (!context.config) return;
    ConfigTree& tree = *context.config;
    tree.at("server").setInt(selectServer(tree, target));
    // A server still waiting from an irc:// address would be taken instead of the
    // one asked for here.
    if (tree.find("volatile.forceserver")) tree.at("volatile").removeChild("forceserver");
    if (connection) connection->connect();
}

}  // namespace selk
