#pragma once
// The server list page's rules over its working copy: volatile.server (value: the
// current server's index; children N: display name, with addr, port, group, pwd)
// and volatile.group (children G: group names). The copy is made when the page is
// created and copied back over server and group only when the dialog applies.
#include <string>
#include <string_view>
#include <vector>

#include "config/config_node.h"

namespace selk {

void makeServerWorkingCopy(ConfigTree& tree);
void applyServerWorkingCopy(ConfigTree& tree);

struct ServerTreeServer {
    int index;
    std::string name;
    bool current;
};
struct ServerTreeGroup {
    int index;
    std::string name;
    bool current;   // the current server's group
    std::vector<ServerTreeServer> servers;
};
// The tree the page shows, in the order its entries are inserted (last child
// first; the tree view sorts them). Servers of a group that does not exist are left out.
std::vector<ServerTreeGroup> serverTree(const ConfigTree& tree);

int currentServer(const ConfigTree& tree);
// Makes server N current; false when it already was or does not exist.
bool makeServerCurrent(ConfigTree& tree, int server);

// A new server in group G, at the lowest free index from 1: its index.
int addServer(ConfigTree& tree, int group, std::string_view name);
void removeServer(ConfigTree& tree, int server);

// A new server as the page adds it for the user, so that it is shown and used:
// into group G when that group exists, else into a group made for it (a list
// without groups has nowhere else to show it); and current when no server was
// (an empty list), so that connecting takes it.
struct AddedServer {
    int server = 0;
    int madeGroup = -1;             // the group made for it; -1 when none was
    bool madeCurrent = false;
    std::string previousCurrent;    // the value of volatile.server before
};
AddedServer addServerForUser(ConfigTree& tree, int group, std::string_view serverName,
                             std::string_view groupName);
// Takes an addition back whole (its editor was cancelled).
void takeBackServer(ConfigTree& tree, const AddedServer& added);
// Keeps it (its editor's OK); a group made for it that the editor moved it out
// of goes again, empty.
void keepServer(ConfigTree& tree, const AddedServer& added);

enum class ServerDeletion { removed, lastServer, currentServer };
ServerDeletion deleteServer(ConfigTree& tree, int server);

// A new group at the lowest free index from 0: its index.
int addGroup(ConfigTree& tree, std::string_view name);
void renameGroup(ConfigTree& tree, int group, std::string_view name);
// False for the last group, which stays. Servers of the group go with it, the
// current one too.
bool deleteGroup(ConfigTree& tree, int group);
size_t groupCount(const ConfigTree& tree);

// The server editor's fields. tls is what the connection decides for the entry;
// tlsFromPort tells that the entry has no tls key of its own, so that until the
// user sets the box it follows the port typed (tlsForPort).
struct ServerFields {
    std::string name, group, address, port, password;
    bool tls = false;
    bool tlsFromPort = false;
};
ServerFields serverFields(const ConfigTree& tree, int server);
// Stores the fields, tls as "yes" or "no"; the group is found by name without
// letter case (last child first) or made at the lowest free index.
void storeServerFields(ConfigTree& tree, int server, const ServerFields& fields);
// Whether an entry without a tls key and with that port is reached over TLS.
bool tlsForPort(std::string_view port);
// Groups for the editor's box: {index, name}, last child first.
std::vector<std::pair<int, std::string>> groupChoices(const ConfigTree& tree);

inline constexpr size_t kServerFieldCharacters = 255;
inline constexpr size_t kGroupNameCharacters = 63;

}  // namespace selk
