#include "irc/sts_upgrade.h"

#include "chat/window_list.h"
#include "irc/sasl.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "irc/sts_policy.h"
#include "text/string_names.h"

namespace selk {
namespace {

using text::kStsUpgrade;   // "*** STS: сервер требует TLS: новое подключение к %s (%i) через TLS"
using text::kStsPolicy;    // "*** STS: для %s действует политика TLS: подключение через TLS (%i)"

const std::string& currentHost(const ConfigTree& tree) {
    const ConfigNode* server = tree.find("volatile.server");
    return tree.value(serverKey(server ? server->intValue() : 0, "addr"));
}

}  // namespace

// :srv CAP * LS :sts=port=6697,duration=300 ...
bool takeStsOffer(ServerConnection& c, std::string_view capabilities) {
    std::optional<std::string_view> value = capabilityValue(capabilities, "sts");
    if (!value) return false;
    ConfigTree& tree = c.config();
    StsValue sts = parseStsValue(*value);
    const std::string host = currentHost(tree);
    if (linkUsesTls(tree)) {
        // The policy's port is the one this TLS link came on; duration=0 clears it.
        if (sts.duration) storeStsPolicy(tree, host, linkPort(tree), *sts.duration, utcSeconds());
        return false;
    }
    // A plain link's duration means nothing: it could come from anyone on the way.
    if (!sts.port) return false;
    requestStsUpgrade(tree, host, *sts.port);
    if (ChatWindow* status = c.statusWindow()) {
        status->printString(kMessageInternal, kStsUpgrade, host, *sts.port);
        status->printSeparator();
    }
    // The same entry again, at once, without the countdown of a lost link.
    tree.at("volatile.forceserver").setInt(tree.at("volatile.server").intValue());
    c.setLinkEnd(LinkEnd::byUser);
    c.disconnect();
    c.host().postConnectCommand();
    return true;
}

void stsLinkEnds(ServerConnection& c) {
    ConfigTree& tree = c.config();
    if (linkUsesTls(tree)) rescheduleStsPolicy(tree, currentHost(tree), utcSeconds());
}

void reportStsPlan(ServerConnection& c) {
    ConfigTree& tree = c.config();
    const ConfigNode* upgraded = tree.find("volatile.link.upgraded");
    if (!upgraded || !equalsNoCase(upgraded->value(), "policy")) return;
    if (ChatWindow* status = c.statusWindow())
        status->printString(kMessageInternal, kStsPolicy, currentHost(tree), linkPort(tree));
}

}  // namespace selk
