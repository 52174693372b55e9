/*
 * Looks up and adds numbered server entries in the configuration tree and tells which one the next
 * link takes. parseIrcAddress() checks an address completely before it writes, then finds or adds
 * the entry and leaves its index in volatile.forceserver. serverForNextLink() prefers that index
 * to the list's current one. Both TLS questions are answered by one rule in serverEntryUsesTls().
 */
#include "irc/server_list.h"

#include <string>

#include "config/config_number.h"
#include "text/string_names.h"
#include "text/string_table.h"

namespace selk {
namespace {

constexpr int kDefaultPort = 6667;
constexpr int kDefaultTlsPort = 6697;
constexpr int kHighestPort = 65535;
constexpr size_t kAddressLimit = 1024;   // an address of this length or more is refused
constexpr size_t kPartLimit = 127;       // host and channel
constexpr size_t kNameCapacity = 64;     // group names, as the string is loaded
using text::kNewGroupName;
constexpr std::string_view kScheme = "irc://";
constexpr std::string_view kTlsScheme = "ircs://";

std::string indexedKey(std::string_view list, int index) {
    std::string key(list);
    key += '.';
    key += std::to_string(index);
    return key;
}

// Gaps are filled first: with 1, 2 and 4 in use the result is 3. Index 0 is never given out.
int lowestFreeIndex(const ConfigTree& tree, std::string_view list) {
    for (int i = 1;; ++i)
        if (!tree.find(indexedKey(list, i))) return i;
}

// The group is found by its name, case ignored, so later servers join the one made for the first.
// The number returned is the node's name, not its position.
int groupForNewServers(ConfigTree& tree) {
    char name[kNameCapacity];
    loadString(kNewGroupName, name, sizeof name);
    if (const ConfigNode* groups = tree.find("group"))
        for (const auto& group : groups->children())
            if (equalsNoCase(group->value(), name)) return readDecimal(group->name());
    int index = lowestFreeIndex(tree, "group");
    tree.at(indexedKey("group", index)).setValue(std::string_view(name));
    return index;
}

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

struct IrcAddress {
    std::string host, channel;
    // 0 stands for no port given; parseIrcAddress() then puts in the default.
    int port = 0;
};

// host ":" port "/" channel, each part optional; false for anything malformed.
bool readAddressParts(std::string_view rest, IrcAddress& out) {
    // "h:6697/c" gives host "h", the port grows 6, 66, 669, 6697, and "c" is the channel. The
    // separators are dropped, and "h:" leaves the port at 0.
    enum class State { host, port, channel } state = State::host;
    for (char c : rest) {
        // Refuses spaces and control characters. Without the cast, bytes above 127 would be
        // negative where char is signed, and UTF-8 names would be refused too.
        if (static_cast<unsigned char>(c) <= 32) return false;
        switch (state) {
        case State::host:
            if (c == ':') state = State::port;
            else if (c == '/') state = State::channel;
            else out.host += c;
            break;
        case State::port:
            if (c >= '0' && c <= '9') {
                out.port = out.port * 10 + (c - '0');
                // Stops the number before it could overflow; no port is this large.
                if (out.port > kHighestPort) return false;
            } else if (c == '/') {
                state = State::channel;
            } else {
                return false;
            }
            break;
        case State::channel:
            // A second separator is malformed: "h/a/b" and "h/a:1" are both refused.
            if (c == ':' || c == '/') return false;
            out.channel += c;
            break;
        }
    }
    return out.host.size() <= kPartLimit && out.channel.size() <= kPartLimit;
}

}  // namespace

// serverKey(3, "addr") gives "server.3.addr".
std::string serverKey(int index, std::string_view field) {
    std::string key = indexedKey("server", index);
    key += '.';
    key += field;
    return key;
}

// Only reads the override; connect() removes it once it is used. Without either node the index is
// 0.
int serverForNextLink(const ConfigTree& tree) {
    if (const ConfigNode* forced = tree.find("volatile.forceserver")) return forced->intValue();
    const ConfigNode* current = tree.find("server");
    return current ? current->intValue() : 0;
}

bool serverUsesTls(const ConfigTree& tree, int index) { return serverEntryUsesTls(tree.find(indexedKey("server", index))); }

// A tls value other than yes or no counts as unset and leaves it to the port. With "no" even port
// 6697 is plain, with "yes" port 6667 is TLS.
bool serverEntryUsesTls(const ConfigNode* entry) {
    if (!entry) return false;
    const ConfigNode* tls = entry->find(".tls");
    if (tls && equalsNoCase(tls->value(), "yes")) return true;
    if (tls && equalsNoCase(tls->value(), "no")) return false;
    const ConfigNode* port = entry->find(".port");
    return port && port->intValue() == kDefaultTlsPort;
}

int findServer(const ConfigTree& tree, std::string_view address, int port) {
    const ConfigNode* servers = tree.find("server");
    if (!servers) return -1;
    for (const auto& entry : servers->children()) {
        const ConfigNode* portNode = entry->find(".port");
        const ConfigNode* addrNode = entry->find(".addr");
        // An entry without a port compares as 0, one without an address as empty.
        int entryPort = portNode ? portNode->intValue() : 0;
        std::string_view entryAddr = addrNode ? std::string_view(addrNode->value()) : std::string_view();
        // Returns the index from the node's name: if the entries are 2 and 5 and the second
        // matches, the result is 5.
        if (entryPort == port && equalsNoCase(entryAddr, address)) return readDecimal(entry->name());
    }
    return -1;
}

int findOrAddServer(ConfigTree& tree, std::string_view address, int port) {
    int found = findServer(tree, address, port);
    // A known entry is returned untouched, with its display name, group and password.
    if (found >= 0) return found;
    int group = groupForNewServers(tree);
    // Has to be found before at() creates the node, which takes the index.
    int index = lowestFreeIndex(tree, "server");
    ConfigNode& entry = tree.at(indexedKey("server", index));
    // The node's own value is the display name, which starts out as the address.
    entry.setValue(address);
    entry.at(".addr").setValue(address);
    entry.at(".group").setInt(group);
    entry.at(".port").setInt(port);
    return index;
}

bool parseIrcAddress(ConfigTree& tree, std::string_view text) {
    if (text.size() >= kAddressLimit) return false;
    text = text.substr(0, text.find(' '));
    const bool tls = startsWithNoCase(text, kTlsScheme);
    if (!tls && !startsWithNoCase(text, kScheme)) return false;
    IrcAddress address;
    if (!readAddressParts(text.substr(tls ? kTlsScheme.size() : kScheme.size()), address)) return false;
    // A server entry without a host could never be reached; the address is refused
    // rather than stored in the list.
    if (address.host.empty()) return false;
    // Filled in before the search, which compares ports: an address without a port and one with
    // :6667 lead to the same entry.
    if (address.port == 0) address.port = tls ? kDefaultTlsPort : kDefaultPort;
    int index = findOrAddServer(tree, address.host, address.port);
    // A plain address leaves the entry's tls as it is, so an entry already set to TLS stays so.
    if (tls) tree.at(serverKey(index, "tls")).setValue("yes");
    tree.at("volatile.forceserver").setInt(index);
    // Written even when empty, so that no channel from an earlier address is left to be joined.
    tree.at("volatile.forcejoin").setValue(address.channel);
    return true;
}

}  // namespace selk
