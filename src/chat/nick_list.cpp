/*
 * Keeps users in a list that owns them, beside a hash index from the matching form of a name to
 * the entry. Lookups go through the index, so each change of a name or of the list has to update
 * both. Memberships are kept in the same way, indexed by the address of the user entry.
 */
#include "chat/nick_list.h"

#include "chat/chat_window.h"

namespace selk {

UserEntry::UserEntry(UserList& owner, std::string_view name, uint64_t order)
    : owner_(owner), name_(withoutModePrefix(name)), order_(order) {}

void UserEntry::rename(std::string_view name) {
    // The index is searched by the key of the current name, so the entry must leave it before the
    // name changes.
    owner_.unindex(*this);
    name_ = withoutModePrefix(name);
    owner_.index(*this);
}

std::string UserList::matchKey(std::string_view name) { return ircFolded(withoutMatchPrefixes(name)); }

void UserList::index(UserEntry& entry) { byKey_.emplace(matchKey(entry.name_), &entry); }

void UserList::unindex(const UserEntry& entry) {
    auto [from, to] = byKey_.equal_range(matchKey(entry.name_));
    for (auto it = from; it != to; ++it) {
        // Entries may share a key, so the address decides which one is taken out.
        if (it->second == &entry) {
            byKey_.erase(it);
            return;
        }
    }
}

UserEntry* UserList::find(std::string_view name) {
    // Two entries can share a name after a rename; the older one is found first.
    UserEntry* found = nullptr;
    auto [from, to] = byKey_.equal_range(matchKey(name));
    for (auto it = from; it != to; ++it) {
        if (!found || it->second->order_ < found->order_) found = it->second;
    }
    return found;
}

UserEntry& UserList::findOrAdd(std::string_view name) {
    if (UserEntry* found = find(name)) return *found;
    UserEntry& entry = entries_.emplace_back(*this, name, nextOrder_++);
    // The entry keeps its own place in the list, so remove() can erase it without a walk.
    entry.position_ = std::prev(entries_.end());
    index(entry);
    return entry;
}

void UserList::remove(const UserEntry* entry) {
    if (!entry || &entry->owner_ != this) return;
    // Must come before the erase, which destroys the name that the key is made from.
    unindex(*entry);
    entries_.erase(entry->position_);
}

Membership& NickList::add(UserEntry& user) {
    if (Membership* found = find(user)) return *found;
    members_.push_front(Membership{&user});
    // Counts up from 1 and is not reset by clear(), so no two memberships of this list share a
    // value.
    members_.front().since = ++joined_;
    byUser_.emplace(&user, members_.begin());
    return members_.front();
}

Membership* NickList::find(const UserEntry& user) {
    auto it = byUser_.find(&user);
    return it == byUser_.end() ? nullptr : &*it->second;
}

void NickList::remove(const UserEntry& user) {
    auto it = byUser_.find(&user);
    if (it == byUser_.end()) return;
    members_.erase(it->second);
    byUser_.erase(it);
}

std::string nickListRow(const Membership& member) {
    std::string row;
    if (member.op) row = "@";
    else if (member.voice) row = "+";
    row += member.user ? member.user->name() : std::string();
    return std::string(cutText(row, kNameLimit));
}

}  // namespace selk
