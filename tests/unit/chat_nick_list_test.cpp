// The user list, channel memberships, nick validity and filling a nick list box.
#include <gtest/gtest.h>

#include "chat/nick_list.h"
#include "chat/window_list.h"
#include "support/chat_fixture.h"

namespace selk {
namespace {

TEST(IrcNames, CaseMappingTable) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Nick", "nICK", true},      {"{a}|~", "[A]\\^", true},  {"[a]", "{A}", true},
        {"nick", "nick_", false},    {"nick", "nic", false},     {"a-b", "a_b", false},
        {"Ж", "ж", false},           {"", "", true},             {"`", "@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(ircNamesEqual(c.a, c.b), c.equal);
    }
}

// A digit or a hyphen may follow but not lead. Letters outside ASCII are refused, and the length
// must be 1 to 32.
TEST(IrcNames, ValidNickTable) {
    struct Case {
        std::string nick;
        bool valid;
    } cases[] = {
        {"Nick_1", true},  {"Nick", true},   {"[away]", true},   {"nick9", true},
        {"a-b", true},     {"`^{|}\\", true}, {"9nick", false},   {"-nick", false},
        {"", false},       {"ni ck", false},  {"ник", false},     {"nick!", false},
        {std::string(32, 'a'), true},        {std::string(33, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick);
        EXPECT_EQ(isValidNick(c.nick), c.valid);
    }
}

class UserListTest : public ::testing::Test {
protected:
    UserList users;
};

// Leading marks are skipped in the fixed order @ % + * !, and any of them may be missing. In "+@x"
// the @ comes too late to be skipped, so "@x" is compared and no entry matches.
TEST_F(UserListTest, FindIgnoresMatchPrefixesInTheirOrder) {
    UserEntry& nick = users.findOrAdd("nick");
    UserEntry& braces = users.findOrAdd("{a}");
    UserEntry& x = users.findOrAdd("x");
    struct Case {
        const char* wanted;
        // The table holds addresses taken while entries were still being added, so adding an entry
        // must not move the earlier ones.
        UserEntry* found;
    } cases[] = {
        {"@Nick", &nick}, {"+[a]", &braces}, {"@+x", &x},   {"@%+*!x", &x},
        {"+@x", nullptr}, {"!*x", nullptr},  {"%x", &x},    {"NICK", &nick},
        {"nick2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(users.find(c.wanted), c.found);
    }
}

TEST_F(UserListTest, FindOrAddDropsOnlyOneModeCharacterWhenCreating) {
    // Creating takes off a single mark and stores "+x", whereas a lookup skips the whole run of
    // marks, on the stored name as well.
    UserEntry& created = users.findOrAdd("@+x");
    EXPECT_EQ(created.name(), "+x");
    EXPECT_EQ(&users.findOrAdd("x"), &created);   // "+x" matches "x" without its prefix
    EXPECT_EQ(&users.findOrAdd("@X"), &created);
    EXPECT_EQ(users.size(), 1u);
    users.findOrAdd("*star");
    // last() is the entry added most recently and first() the oldest.
    EXPECT_EQ(users.last()->name(), "star");
    EXPECT_EQ(users.first(), &created);
}

TEST_F(UserListTest, RenameAndRemove) {
    // An empty name is accepted and makes a real entry, which can be given its nick later without
    // changing its address.
    UserEntry& me = users.findOrAdd("");
    UserEntry& bob = users.findOrAdd("bob");
    me.rename("@mynick");
    EXPECT_EQ(me.name(), "mynick");
    EXPECT_EQ(users.find("MyNick"), &me);
    // Renaming takes off one mark, as creating does, so "%%bob" is stored as "%bob".
    bob.rename("%%bob");
    EXPECT_EQ(bob.name(), "%bob");
    users.remove(&bob);
    EXPECT_EQ(users.size(), 1u);
    // A lookup of "bob" would have matched "%bob" had the entry remained.
    EXPECT_EQ(users.find("bob"), nullptr);
    EXPECT_EQ(users.first(), &me);
}

TEST_F(UserListTest, AfterARenameCollisionTheOlderEntryIsFound) {
    UserEntry& older = users.findOrAdd("amy");
    UserEntry& newer = users.findOrAdd("bob");
    // Renaming to a nick that is taken neither merges nor refuses: both entries stay, and the
    // newer one is found once the older is removed.
    newer.rename("AMY");
    EXPECT_EQ(users.find("amy"), &older);
    users.remove(&older);
    EXPECT_EQ(users.find("amy"), &newer);
    EXPECT_EQ(users.find("bob"), nullptr);
}

TEST_F(UserListTest, NickListKeepsMembershipsNewestFirst) {
    NickList members;
    EXPECT_TRUE(members.complete);
    UserEntry& a = users.findOrAdd("a");
    UserEntry& b = users.findOrAdd("b");
    Membership& ma = members.add(a);
    ma.op = true;
    members.add(b);
    EXPECT_EQ(&members.add(a), &ma);   // the existing membership, unchanged
    EXPECT_TRUE(ma.op);
    std::vector<UserEntry*> order;
    for (const Membership& m : members) order.push_back(m.user);
    EXPECT_EQ(order, (std::vector<UserEntry*>{&b, &a}));
    EXPECT_EQ(members.find(b)->user, &b);
    members.remove(b);
    EXPECT_EQ(members.find(b), nullptr);
    // Removing a user who is not a member has no effect.
    members.remove(b);
    EXPECT_EQ(members.size(), 1u);
    // Set to false first, as a new list starts with true; this shows that clear() empties the
    // members and leaves the flag alone.
    members.complete = false;
    members.clear();
    EXPECT_TRUE(members.empty());
    EXPECT_FALSE(members.complete);
}

// Operator wins over voice, and a half-operator without either gets no mark. A row is cut to 63
// characters including its mark, so 62 letters of the 70-letter nick remain after the @.
TEST_F(UserListTest, RowsShowOneMark) {
    UserEntry& u = users.findOrAdd("user");
    struct Case {
        bool op, halfOp, voice;
        const char* row;
    } cases[] = {
        {true, false, true, "@user"}, {false, false, true, "+user"}, {false, true, false, "user"},
        {false, false, false, "user"}, {true, true, true, "@user"},
    };
    for (const Case& c : cases) EXPECT_EQ(nickListRow({&u, c.op, c.halfOp, c.voice}), c.row);
    UserEntry& longNick = users.findOrAdd(std::string(70, 'n'));
    EXPECT_EQ(nickListRow({&longNick, true, false, false}), "@" + std::string(62, 'n'));
}

class FillNickListTest : public testing::ChatFixture {
protected:
    UserList users;
};

TEST_F(FillNickListTest, RowsAreRebuiltSortedAndUnselected) {
    ChatWindow* w = open("#chan");
    MemoryListView* box = listOf(w);
    // Old rows and a selection are put in first, so the test can tell a rebuild from adding to
    // what is there.
    box->addString("stale");
    box->addString("rows");
    box->setCurrentSelection(1);
    struct Member {
        const char* nick;
        bool op, voice;
    } members[] = {{"bob", false, false}, {"Zed", true, false}, {"amy", false, true},
                   {"Carl", false, false}, {"both", true, true}};
    for (const Member& m : members) {
        Membership& membership = w->nickList().add(users.findOrAdd(m.nick));
        membership.op = m.op;
        membership.voice = m.voice;
    }
    w->fillNickList();
    // Rows with @ come first, then those with +, then the unmarked. Letter case does not decide
    // the order, so "bob" stands before "Carl" and "@both" before "@Zed".
    EXPECT_EQ(box->rows(), (std::vector<std::string>{"@both", "@Zed", "+amy", "bob", "Carl"}));
    // -1 means that no row is selected; the caret uses the same value.
    EXPECT_EQ(box->model.selection(), -1);
    EXPECT_EQ(box->model.caret(), -1);
    EXPECT_EQ(box->model.top(), 0);
    w->nickList().remove(*users.find("bob"));
    w->fillNickList();
    EXPECT_EQ(box->rows(), (std::vector<std::string>{"@both", "@Zed", "+amy", "Carl"}));
}

// A channel list window has a list box too, but its rows are channels, so a refill must leave them
// alone even if the window has a member. A query has no box at all, and the call must cope with
// the null pointer.
TEST_F(FillNickListTest, OnlyWindowsWithANickListBox) {
    ChatWindow* channels = open(kChannelListName);
    listOf(channels)->addString("#row (3 users): topic");
    channels->nickList().add(users.findOrAdd("x"));
    channels->fillNickList();
    EXPECT_EQ(listOf(channels)->rows(), std::vector<std::string>{"#row (3 users): topic"});
    ChatWindow* query = open("peer");
    query->nickList().add(users.findOrAdd("peer"));
    query->fillNickList();   // no list box: nothing to do
    EXPECT_EQ(query->listBox(), nullptr);
}

}  // namespace
}  // namespace selk
