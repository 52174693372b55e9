#pragma once
// The two layers of users: the connection's user list (one UserEntry per nick the
// client has met, the client's own nick first) and, per channel window, a NickList
// of memberships that point at those entries and carry the member's marks.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chat/irc_names.h"

namespace selk {

class UserList;

class UserEntry {
public:
    UserEntry(UserList& owner, std::string_view name, uint64_t order);
    UserEntry(const UserEntry&) = delete;
    UserEntry& operator=(const UserEntry&) = delete;

    const std::string& name() const { return name_; }
    // Replaces the nick; one leading '@', '%', '+', '!' or '*' is dropped.
    void rename(std::string_view name);

    // What the server tells of the user besides the nick, when it does: "user@host"
    // (names with hosts, joins, host changes), the account it is logged in to
    // (empty: none or not known), and whether it is away.
    std::string userHost;
    std::string account;
    bool away = false;

private:
    friend class UserList;
    UserList& owner_;
    std::string name_;
    uint64_t order_;                          // creation order: the first match wins
    std::list<UserEntry>::iterator position_;
};

// The user list, in order of creation. Entries never move while they live, so the
// memberships and the connection's current sender may point at them. Names are
// also indexed by their matching form, so finding a nick does not walk the list.
class UserList {
public:
    UserList() = default;
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // The first entry whose name matches, both sides taken without their match
    // prefixes (withoutMatchPrefixes) and compared with the IRC case mapping.
    UserEntry* find(std::string_view name);
    // find(), or a new entry at the end named without one mode prefix.
    UserEntry& findOrAdd(std::string_view name);
    // Frees the entry. Whoever removes an entry removes its memberships first.
    void remove(const UserEntry* entry);

    UserEntry* first() { return entries_.empty() ? nullptr : &entries_.front(); }
    UserEntry* last() { return entries_.empty() ? nullptr : &entries_.back(); }
    size_t size() const { return entries_.size(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    friend class UserEntry;
    // The name as matching sees it: without match prefixes, case-mapped.
    static std::string matchKey(std::string_view name);
    void index(UserEntry& entry);
    void unindex(const UserEntry& entry);

    std::list<UserEntry> entries_;
    std::unordered_multimap<std::string, UserEntry*> byKey_;
    uint64_t nextOrder_ = 0;
};

struct Membership {
    UserEntry* user = nullptr;   // compared by identity
    bool op = false;             // '@'
    bool halfOp = false;         // '%'; kept, not displayed
    bool voice = false;          // '+'
    uint64_t spoke = 0;          // when the member last spoke here (NickList::noteSpoke), 0 never
    uint64_t since = 0;          // when it became a member: the later, the larger
};

// A channel's members, newest first. Memberships never move while they live.
class NickList {
public:
    NickList() = default;
    NickList(const NickList&) = delete;
    NickList& operator=(const NickList&) = delete;

    // The user's membership, or a new one at the front with no marks.
    Membership& add(UserEntry& user);
    // Searching from the front; nullptr when the user is no member.
    Membership* find(const UserEntry& user);
    // Frees the first membership of the user; nothing when there is none.
    void remove(const UserEntry& user);
    // The member spoke in the channel: it goes ahead of those who spoke before it
    // when a nick is completed. Nothing when the user is no member.
    void noteSpoke(const UserEntry& user) {
        if (Membership* member = find(user)) member->spoke = ++spoken_;
    }
    // Removes every member; the complete flag stays as it is.
    void clear() {
        members_.clear();
        byUser_.clear();
    }

    bool empty() const { return members_.empty(); }
    size_t size() const { return members_.size(); }
    // From the front (the newest member) to the back.
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    // Set at creation and by the end of a names reply (366); the next names line
    // (353) empties the list first when it finds the flag set, and clears it.
    bool complete = true;

private:
    std::list<Membership> members_;
    std::unordered_map<const UserEntry*, std::list<Membership>::iterator> byUser_;
    uint64_t spoken_ = 0;
    uint64_t joined_ = 0;
};

// The row a member shows in the nick list: "@" + nick for an operator, else "+" +
// nick for a voiced member, else the bare nick; at most 63 bytes.
std::string nickListRow(const Membership& member);

}  // namespace selk
