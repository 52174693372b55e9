// A channel's nick list through the real receive and dispatch path: after every
// line its list box holds what adding every member, newest first, to an empty
// sorted list would leave (the rows a refill gives), every member a row however
// big the channel; and a member that comes, goes or changes moves only its own row, so what the
// user selected stays selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/chat_window.h"
#include "chat/nick_collation.h"
#include "chat/window_list.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

// Each member's row inserted before the first row that is not smaller, from the
// newest member to the oldest, as the list box inserts a row it is given.
Lines rowsByAddingEachMember(const NickList& members) {
    Lines rows;
    for (const Membership& member : members) {
        std::string row = nickListRow(member);
        auto at = std::lower_bound(rows.begin(), rows.end(), row, [](const std::string& a, const std::string& b) {
            return compareCollated(a, b) < 0;
        });
        rows.insert(at, row);
    }
    return rows;
}

// Every row the window keeps in order, also those past what its list shows.
Lines allRows(const ChatWindow& w) {
    Lines rows;
    for (size_t i = 0; i < w.nickRows().size(); ++i) rows.push_back(w.nickRows()[i].text);
    return rows;
}

Lines listRows(ChatWindow& w) {
    Lines rows;
    for (int i = 0; i < w.listBox()->count(); ++i) rows.push_back(w.listBox()->text(i));
    return rows;
}

std::string names(const std::string& channel, int from, int to, const std::string& marks = "") {
    std::string line = ":s 353 me = " + channel + " :";
    for (int i = from; i < to; ++i) {
        if (i > from) line += ' ';
        if (!marks.empty()) line += marks[static_cast<size_t>(i) % marks.size()];
        line += "n" + std::to_string(i);
    }
    return line;
}

struct RowsCase {
    const char* description;
    Lines lines;          // after ":me!u@h JOIN #c", each checked against the refill
    Lines rows;           // the rows at the end; empty: only the refill decides
};

TEST(NickRows, EveryLineLeavesTheRowsARefillGives) {
    const std::vector<RowsCase> cases = {
        {"names over several lines, then each kind of change",
         {":s 353 me = #c :@zed +amy bob", ":s 353 me = #c :Carl %dan", ":s 366 me #c :End",
          ":eve!u@h JOIN #c", ":bob!u@h PART #c :bye", ":amy!u@h QUIT :gone", ":op!u@h KICK #c Carl :out",
          ":dan!u@h NICK :aaron", ":op!u@h MODE #c +ov eve aaron", ":op!u@h MODE #c -o+v zed zed"},
         {"@eve", "+aaron", "+zed"}},
        {"rows that collate equal keep the order of arrival, a rename too",
         {":joe_!u@h JOIN #c", ":joe^!u@h JOIN #c", ":joe`!u@h JOIN #c", ":joe_!u@h NICK :joe|",
          ":op!u@h MODE #c +v joe^", ":op!u@h MODE #c -v joe^", ":joe`!u@h PART #c"},
         {"joe|", "joe^"}},
        {"case variants of a letter collate equal too",
         {":s 353 me = #c :Bob bOB xy", ":s 366 me #c :End", ":bob!u@h NICK :Ann", ":BOB!u@h JOIN #c"}, {}},
        {"a new names reply after its end replaces the list",
         {":s 353 me = #c :a b c", ":s 366 me #c :End", ":s 353 me = #c :@c d", ":s 366 me #c :End"},
         {"@c", "d"}},
        {"a part of someone not there and a kick of no one change nothing",
         {":s 353 me = #c :a", ":ghost!u@h PART #c", ":op!u@h KICK #c nobody :x", ":op!u@h MODE #c +o ghost"},
         {"a"}},
        {"owners and admins of servers that have them count as operators, under their own nicks",
         {":s 005 me PREFIX=(qaohv)~&@%+ :are supported", ":s 353 me = #c :~own &adm bob", ":s 366 me #c :End",
          ":own!u@h PRIVMSG #c :hi", ":op!u@h MODE #c -o adm", ":adm!u@h NICK :admin"},
         {"@own", "admin", "bob"}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.description);
        IrcFixture f;
        f.registerAs("me");
        f.line(":me!u@h JOIN #c");
        ChatWindow* w = f.windows->find("#c");
        ASSERT_NE(w, nullptr);
        for (const std::string& line : c.lines) {
            SCOPED_TRACE(line);
            f.line(line);
            EXPECT_EQ(listRows(*w), rowsByAddingEachMember(w->nickList()));
        }
        if (!c.rows.empty()) {
            EXPECT_EQ(listRows(*w), c.rows);
        }
    }
}

// More members than the other lists hold (1,023), over several of the list's
// blocks: every member has a row in order through changes at either end and
// between, and the last one can be chosen.
TEST(NickRows, EveryMemberOfABigChannelHasARow) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #c");
    ChatWindow* w = f.windows->find("#c");
    std::string burst;
    for (int i = 0; i < 3000; i += 40) burst += names("#c", i, i + 40, "  +@ ") + "\r\n";
    f.receive(burst + ":s 366 me #c :End\r\n");
    ASSERT_EQ(w->nickList().size(), 3000u);
    EXPECT_EQ(listRows(*w), rowsByAddingEachMember(w->nickList()));
    const struct {
        const char* description;
        std::string line;
    } changes[] = {
        {"an operator near the top quits", ":n3!u@h QUIT :x"},
        {"a member far down is made operator", ":op!u@h MODE #c +o n2999"},
        {"a member near the top is renamed to the bottom", ":n0!u@h NICK :zzz"},
        {"a member far down leaves", ":n2998!u@h PART #c"},
        {"a newcomer sorts near the top", ":aaa!u@h JOIN #c"},
        {"a newcomer sorts last", ":zzzz!u@h JOIN #c"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.description);
        f.line(change.line);
        EXPECT_EQ(listRows(*w), rowsByAddingEachMember(w->nickList()));
        EXPECT_EQ(w->listBox()->count(), static_cast<int>(w->nickList().size()));
    }
    const int last = w->listBox()->count() - 1;
    EXPECT_EQ(w->listBox()->setCurrentSelection(last), last);
    EXPECT_EQ(w->listBox()->text(last), "zzzz");
}

// Thousands of members in no order, as big networks list them: the order holds
// across the blocks it is kept in while members come, go, change and a second
// reply replaces the first.
TEST(NickRows, ABigChannelInNoOrderStaysInOrderThroughChanges) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #c");
    ChatWindow* w = f.windows->find("#c");
    std::vector<std::string> words;
    for (int i = 0; i < 6000; ++i)
        words.push_back(std::string(i % 31 == 0 ? "@" : i % 9 == 0 ? "+" : "") + "u" + std::to_string(i * 7919 % 6007));
    // A fixed shuffle: the same order on every run.
    for (size_t i = words.size() - 1; i > 0; --i) std::swap(words[i], words[(i * 2654435761u) % (i + 1)]);
    auto reply = [&](size_t from, size_t to) {
        std::string burst;
        for (size_t i = from; i < to; i += 40) {
            burst += ":s 353 me = #c :";
            for (size_t j = i; j < std::min(i + 40, to); ++j) burst += words[j] + " ";
            burst += "\r\n";
        }
        f.receive(burst + ":s 366 me #c :End\r\n");
    };
    reply(0, words.size());
    ASSERT_EQ(w->nickList().size(), words.size());
    EXPECT_EQ(allRows(*w), rowsByAddingEachMember(w->nickList()));
    EXPECT_EQ(listRows(*w), rowsByAddingEachMember(w->nickList()));
    std::string changes;
    for (int i = 0; i < 6000; i += 7) {
        const std::string nick = "u" + std::to_string(i * 7919 % 6007);
        switch (i % 4) {
        case 0: changes += ":" + nick + "!u@h QUIT :x\r\n"; break;
        case 1: changes += ":op!u@h MODE #c +o " + nick + "\r\n"; break;
        case 2: changes += ":" + nick + "!u@h NICK :" + nick + "_b\r\n"; break;
        default: changes += ":op!u@h MODE #c -ov " + nick + " " + nick + "\r\n"; break;
        }
    }
    f.receive(changes);
    EXPECT_EQ(allRows(*w), rowsByAddingEachMember(w->nickList()));
    EXPECT_EQ(listRows(*w), rowsByAddingEachMember(w->nickList()));
    // A new reply after the end of the last one: only its members remain.
    reply(1000, 3500);
    EXPECT_EQ(w->nickList().size(), 2500u);
    EXPECT_EQ(allRows(*w), rowsByAddingEachMember(w->nickList()));
    EXPECT_EQ(listRows(*w), rowsByAddingEachMember(w->nickList()));
}

TEST(NickRows, TheSelectedMemberStaysSelectedWhileOthersComeAndGo) {
    IrcFixture f;
    f.registerAs("me");
    f.line(":me!u@h JOIN #c");
    f.line(":s 353 me = #c :amy bob carl dan");
    f.line(":s 366 me #c :End");
    ChatWindow* w = f.windows->find("#c");
    auto* rows = static_cast<MemoryListView*>(w->listBox());
    // Before anyone selects, the list shows no selection.
    EXPECT_EQ(rows->model.selection(), -1);
    rows->model.click(2 * ListModel::kRowHeight);
    ASSERT_EQ(rows->text(rows->model.selection()), "carl");
    const char* lines[] = {":aaron!u@h JOIN #c", ":bob!u@h PART #c", ":dan!u@h NICK :abe",
                           ":op!u@h MODE #c +o amy", ":zoe!u@h JOIN #c"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        f.line(line);
        EXPECT_EQ(rows->text(rows->model.selection()), "carl");
    }
}

}  // namespace
}  // namespace selk
