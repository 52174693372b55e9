#include "chat/nick_list.h"

#include "chat/chat_window.h"

namespace selk {

UserEntry* UserList::find(std::string_view name) {
    std::string_view wanted = withoutMatchPrefixes(name);
    for (UserEntry& entry : entries_) {
        if (ircNamesEqual(withoutMatchPrefixes(entry.name()), wanted)) return &entry;
    }
    return nullptr;
}

UserEntry& UserList::findOrAdd(std::string_view name) {
    if (UserEntry* found = find(name)) return *found;
    return entries_.emplace_back(name);
}

void UserList::remove(const UserEntry* entry) {
    entries_.remove_if([entry](const UserEntry& e) { return &e == entry; });
}

Membership& NickList::add(UserEntry& user) {
    if (Membership* found = find(user)) return *found;
    return members_.emplace_front(Membership{&user});
}

Membership* NickList::find(const UserEntry& user) {
    for (Membership& member : members_) {
        if (member.user == &user) return &member;
    }
    return nullptr;
}

void NickList::remove(const UserEntry& user) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->user == &user) {
            members_.erase(it);
            return;
        }
    }
}

std::string nickListRow(const Membership& member) {
    std::string row;
    if (member.op) row = "@";
    else if (member.voice) row = "+";
    row += member.user ? member.user->name() : std::string();
    return std::string(cutText(row, kNameLimit));
}

}  // namespace selk
