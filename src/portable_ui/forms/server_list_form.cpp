/*
 * Edits the server and group lists in a scratch copy under volatile and puts it back when the
 * dialog applies. makeServerWorkingCopy has to run first; the editing functions then work on
 * volatile.server and volatile.group until applyServerWorkingCopy replaces server and group with
 * them. Entries are addressed by number, which is the child's name, and a server points at its
 * group through its own .group key. Adding for the user takes two steps: addServerForUser returns
 * a record, which goes to takeBackServer or keepServer once the editor closes.
 */
#include "portable_ui/forms/server_list_form.h"

#include "irc/server_list.h"
#include "portable_ui/forms/letter_case.h"
#include "portable_ui/forms/settings_binding.h"

namespace selk {
namespace {

std::string serverKey(int server) { return "volatile.server." + std::to_string(server); }
std::string groupKey(int group) { return "volatile.group." + std::to_string(group); }

// The name is text, so it goes through a scratch node to be converted by intValue, as the stored
// .group numbers are; a child named "7" gives 7.
int nameNumber(const ConfigNode& node) {
    ConfigNode probe;
    probe.setValue(node.name());
    return probe.intValue();
}

// The old target is dropped before copying, so entries deleted in the source do not survive there.
// A missing source leaves the target present but empty. The source pointer is held across the
// removal, so from must lie outside the subtree that to names.
void copyOver(ConfigTree& tree, std::string_view from, std::string_view to) {
    const ConfigNode* source = tree.find(from);
    tree.removeTop(to);
    ConfigNode& target = tree.at(to);
    if (source) target.copyFrom(*source);
}

// The group a server entry belongs to; -1 without one.
int groupOf(const ConfigNode& server) {
    const ConfigNode* group = server.find(".group");
    return group ? group->intValue() : -1;
}

// Counts up until a key has no node, so gaps left by deletions are used again: with servers 1, 2
// and 4 present the answer is 3.
int lowestFree(const ConfigTree& tree, int from, std::string (*key)(int)) {
    int index = from;
    while (tree.find(key(index))) ++index;
    return index;
}

}  // namespace

void makeServerWorkingCopy(ConfigTree& tree) {
    for (const char* name : {"server", "group"}) {
        // Leftovers of an earlier copy go first. The at call below then creates the node even when
        // the tree has no such list, so an empty list still has a place to be edited.
        tree.at("volatile").removeChild(name);
        ConfigNode& copy = tree.at(std::string("volatile.") + name);
        if (const ConfigNode* source = tree.find(name)) copy.copyFrom(*source);
    }
}

void applyServerWorkingCopy(ConfigTree& tree) {
    copyOver(tree, "volatile.server", "server");
    copyOver(tree, "volatile.group", "group");
}

// Without a list the answer is 0, a number addServer does not hand out because it starts at 1.
int currentServer(const ConfigTree& tree) {
    const ConfigNode* list = tree.find("volatile.server");
    return list ? list->intValue() : 0;
}

std::vector<ServerTreeGroup> serverTree(const ConfigTree& tree) {
    std::vector<ServerTreeGroup> groups;
    const ConfigNode* servers = tree.find("volatile.server");
    const ConfigNode* names = tree.find("volatile.group");
    if (!names) return groups;
    const int current = currentServer(tree);
    const ConfigNode* currentEntry = tree.find(serverKey(current));
    // With no current entry this stays -1, which matches no group made by addGroup, as those count
    // from 0.
    const int currentGroup = currentEntry ? groupOf(*currentEntry) : -1;
    // The index is unsigned, so it is tested before it is decremented: three groups are visited as
    // 2, 1, 0, and an empty list never enters the loop.
    for (size_t g = names->count(); g-- > 0;) {
        const ConfigNode& node = names->item(g);
        const int index = nameNumber(node);
        ServerTreeGroup group{index, node.value(), index == currentGroup, {}};
        for (size_t s = servers ? servers->count() : 0; s-- > 0;) {
            const ConfigNode& server = servers->item(s);
            if (groupOf(server) != index) continue;
            const int number = nameNumber(server);
            group.servers.push_back({number, server.value(), number == current});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The entry must exist before its number is stored, since the number alone decides which server
// counts as current.
bool makeServerCurrent(ConfigTree& tree, int server) {
    if (server == currentServer(tree) || !tree.find(serverKey(server))) return false;
    tree.at("volatile.server").setInt(server);
    return true;
}

// No .tls key is written, so serverFields reports tlsFromPort for the new entry until
// storeServerFields stores a choice.
int addServer(ConfigTree& tree, int group, std::string_view name) {
    const int index = lowestFree(tree, 1, serverKey);
    const std::string key = serverKey(index);
    tree.at(key).setValue(name);
    tree.at(key + ".addr").setValue("localhost");
    tree.at(key + ".group").setInt(group);
    tree.at(key + ".port").setValue("6667");
    return index;
}

// Takes out the entry but leaves the value of volatile.server alone, so a caller removing the
// current server has to deal with that number itself.
void removeServer(ConfigTree& tree, int server) { tree.at("volatile.server").removeChild(std::to_string(server)); }

AddedServer addServerForUser(ConfigTree& tree, int group, std::string_view serverName,
                             std::string_view groupName) {
    AddedServer added;
    added.previousCurrent = tree.value("volatile.server");
    // This has to be read before the server is added. If the stored number is 1 and the list is
    // empty, the new server also gets index 1, and a later lookup would take it for an existing
    // current server.
    const bool noCurrent = !tree.find(serverKey(currentServer(tree)));
    // The new index goes to both the record and group, so the server lands in the new group and
    // the record knows what to undo.
    if (group < 0 || !tree.find(groupKey(group))) group = added.madeGroup = addGroup(tree, groupName);
    added.server = addServer(tree, group, serverName);
    if (noCurrent) {
        tree.at("volatile.server").setInt(added.server);
        added.madeCurrent = true;
    }
    return added;
}

// Undoes the steps recorded in added. The made group is removed without looking for other servers
// in it, so call this before anything else is put there.
void takeBackServer(ConfigTree& tree, const AddedServer& added) {
    removeServer(tree, added.server);
    if (added.madeGroup >= 0) tree.at("volatile.group").removeChild(std::to_string(added.madeGroup));
    // The earlier value is put back as text, not as a number, so an empty value returns exactly as
    // it was.
    if (added.madeCurrent) tree.at("volatile.server").setValue(added.previousCurrent);
}

// Compares the group the server has now with the one made for it: if group 2 was made and the
// editor stored group 0, group 2 is removed. A server without a .group key counts as moved out.
void keepServer(ConfigTree& tree, const AddedServer& added) {
    const ConfigNode* group = tree.find(serverKey(added.server) + ".group");
    if (added.madeGroup >= 0 && (!group || group->intValue() != added.madeGroup))
        tree.at("volatile.group").removeChild(std::to_string(added.madeGroup));
}

// The count is tested first, so a sole server gives lastServer even when it is also the current
// one.
ServerDeletion deleteServer(ConfigTree& tree, int server) {
    const ConfigNode* list = tree.find("volatile.server");
    if (!list || list->count() < 2) return ServerDeletion::lastServer;
    if (server == currentServer(tree)) return ServerDeletion::currentServer;
    removeServer(tree, server);
    return ServerDeletion::removed;
}

size_t groupCount(const ConfigTree& tree) {
    const ConfigNode* groups = tree.find("volatile.group");
    return groups ? groups->count() : 0;
}

int addGroup(ConfigTree& tree, std::string_view name) {
    const int index = lowestFree(tree, 0, groupKey);
    tree.at(groupKey(index)).setValue(name);
    return index;
}

void renameGroup(ConfigTree& tree, int group, std::string_view name) {
    tree.at(groupKey(group)).setValue(storedFieldText(name, kGroupNameCharacters));
}

bool deleteGroup(ConfigTree& tree, int group) {
    if (groupCount(tree) < 2) return false;
    if (ConfigNode* servers = tree.find("volatile.server")) {
        // Walking from the end keeps the positions still to be visited unchanged when a child is
        // removed. The current number is not adjusted; if its server goes here, the next
        // addServerForUser finds no current entry and makes its own server current.
        for (size_t s = servers->count(); s-- > 0;) {
            const ConfigNode& server = servers->item(s);
            if (groupOf(server) == group) servers->removeChildNode(&server);
        }
    }
    tree.at("volatile.group").removeChild(std::to_string(group));
    return true;
}

ServerFields serverFields(const ConfigTree& tree, int server) {
    const std::string key = serverKey(server);
    ServerFields fields;
    fields.name = tree.value(key);
    const ConfigNode* group = tree.find(key + ".group");
    if (group) fields.group = tree.value(groupKey(group->intValue()));
    fields.address = tree.value(key + ".addr");
    fields.port = tree.value(key + ".port");
    fields.password = tree.value(key + ".pwd");
    fields.tls = serverEntryUsesTls(tree.find(key));
    fields.tlsFromPort = !tree.find(key + ".tls");
    return fields;
}

// A throwaway entry holding nothing but the port goes through the same serverEntryUsesTls that
// serverFields uses, so the editor's preview and the stored entry follow one rule.
bool tlsForPort(std::string_view port) {
    ConfigNode entry;
    entry.at(".port").setValue(port);
    return serverEntryUsesTls(&entry);
}

std::vector<std::pair<int, std::string>> groupChoices(const ConfigTree& tree) {
    std::vector<std::pair<int, std::string>> choices;
    if (const ConfigNode* groups = tree.find("volatile.group"))
        for (size_t g = groups->count(); g-- > 0;)
            choices.emplace_back(nameNumber(groups->item(g)), groups->item(g).value());
    return choices;
}

void storeServerFields(ConfigTree& tree, int server, const ServerFields& fields) {
    const std::string key = serverKey(server);
    tree.at(key).setValue(storedFieldText(fields.name, kServerFieldCharacters));
    // The name is cut before it is compared, so an overlong name finds the group that was stored
    // under its cut form instead of making a second one.
    const std::string groupName = storedFieldText(fields.group, kGroupNameCharacters);
    int group = -1;
    for (const auto& [index, name] : groupChoices(tree))
        if (equalsIgnoringLetterCase(name, groupName)) {
            group = index;
            break;
        }
    if (group < 0) group = addGroup(tree, groupName);
    tree.at(key + ".group").setInt(group);
    tree.at(key + ".addr").setValue(storedFieldText(fields.address, kServerFieldCharacters));
    tree.at(key + ".port").setValue(storedFieldText(fields.port, kServerFieldCharacters));
    tree.at(key + ".pwd").setValue(storedFieldText(fields.password, kServerFieldCharacters));
    // From here on the entry has its own .tls key, so serverFields no longer reports that TLS
    // follows the port.
    tree.at(key + ".tls").setValue(fields.tls ? "yes" : "no");
}

}  // namespace selk
