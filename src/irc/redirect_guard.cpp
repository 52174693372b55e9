#include "irc/redirect_guard.h"

#include "chat/chat_window.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

constexpr std::string_view kRowKey = "volatile.redirects";
constexpr int kToSameServer = 26200;  // "!!! перенаправление на тот же сервер (%s %i) отклонено"
constexpr int kTooMany = 26201;       // "!!! ... %i перенаправлений подряд ..."

}  // namespace

RedirectVerdict judgeRedirect(ConfigTree& tree, std::string_view address, int port) {
    if (const ConfigNode* current = tree.find("volatile.server")) {
        const int index = current->intValue();
        const ConfigNode* currentPort = tree.find(serverKey(index, "port"));
        if (currentPort && currentPort->intValue() == port &&
            equalsNoCase(tree.value(serverKey(index, "addr")), address))
            return RedirectVerdict::toSameServer;
    }
    ConfigNode& row = tree.at(kRowKey);
    if (row.intValue() >= kRedirectsInARow) return RedirectVerdict::tooMany;
    row.setInt(row.intValue() + 1);
    return RedirectVerdict::follow;
}

bool followRedirect(ServerConnection& connection, std::string_view address, int port) {
    const RedirectVerdict verdict = judgeRedirect(connection.config(), address, port);
    if (verdict == RedirectVerdict::follow) return true;
    if (ChatWindow* status = connection.statusWindow()) {
        if (verdict == RedirectVerdict::toSameServer)
            status->printString(kMessageSystem, kToSameServer, address, port);
        else
            status->printString(kMessageSystem, kTooMany, kRedirectsInARow, address, port);
    }
    return false;
}

void endRedirectRow(ConfigTree& tree) {
    if (tree.find(kRowKey)) tree.at("volatile").removeChild("redirects");
}

}  // namespace selk
