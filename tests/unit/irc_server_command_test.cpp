// !SERVER: the server list entry selected or added, the question while connected,
// and the settings dialog when there is no server to go to.
#include <gtest/gtest.h>

#include "support/cmd_fixture.h"
#include "text/string_table.h"

namespace selk::testing {
namespace {

using Lines = std::vector<std::string>;
using ServerCommand = CommandFixture;

// One way to write the command, with the entry that should be selected and the host that should be
// looked up afterwards.
struct ServerCase {
    const char* description;
    std::string line;
    int selected;            // `server` afterwards
    std::string host;        // the lookup started
};

TEST_F(ServerCommand, SelectsTheMatchingEntryOrAppendsOne) {
    const ServerCase cases[] = {
        {"host and port of entry 0, any letter case", "/!server IRC.Example.NET:6669", 0, "irc.example.net"},
        {"a space before the port", "/server irc.example.net 6669", 0, "irc.example.net"},
        {"another port adds an entry", "/!server irc.example.net:6670", 1, "irc.example.net"},
        {"no port is 6667", "/!server irc.other.net", 1, "irc.other.net"},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Takes away what the case before added, so that a new entry gets number 1 again. A link
        // still open has to be closed too, or the command would ask its question instead of
        // connecting.
        tree.at("server").removeChild("1");
        if (irc.connection->connected()) irc.connection->disconnect();
        run(c.line);
        EXPECT_EQ(tree.at("server").intValue(), c.selected);
        // The name looked up is written as in the entry, not as typed in capitals.
        EXPECT_EQ(irc.socket.resolvedHost, c.host);
        EXPECT_TRUE(boxes.shown.empty());
    }
    // The last case's entry is still there, since the removal stands at the start of a round. It
    // shows which fields a new entry is given, with 6667 for the port left out.
    ConfigNode& added = tree.at("server.1");
    EXPECT_EQ(added.value(), "irc.other.net");
    EXPECT_EQ(tree.value("server.1.addr"), "irc.other.net");
    EXPECT_EQ(tree.value("server.1.port"), "6667");
    EXPECT_EQ(tree.value("server.1.group"), "0");
}

TEST_F(ServerCommand, TheLowestNumberedMatchIsSelected) {
    // Two entries with the same host and port, both a match, so the search has to go upwards and
    // stop at the first.
    for (int i : {1, 2}) {
        tree.at("server." + std::to_string(i) + ".addr").setValue("twin.example.net");
        tree.at("server." + std::to_string(i) + ".port").setValue("6669");
    }
    run("/!server twin.example.net:6669");
    EXPECT_EQ(tree.value("server"), "1");
}

TEST_F(ServerCommand, ANewEntryNeverOverwritesAnother) {
    // Entries 0 and 2: the count is 2, but entry 2 is taken.
    tree.at("server.2.addr").setValue("kept.example.net");
    tree.at("server.2.port").setValue("6667");
    run("/!server new.example.net:7000");
    // The search for a number begins at the count, 2, and goes on to 3 because 2 is in use. The
    // gap at 1 is not filled.
    EXPECT_EQ(tree.value("server"), "3");
    EXPECT_EQ(tree.value("server.2.addr"), "kept.example.net");
    EXPECT_EQ(tree.value("server.3.port"), "7000");
}

TEST_F(ServerCommand, NoServerOpensTheConnectionPage) {
    // A port of 0, one that is not a number and one above 65535 make the whole address useless;
    // the default port is not put in their place.
    for (const char* line : {"/!server", "/server", "/!server host:0", "/!server host:x", "/!server host:70000"}) {
        SCOPED_TRACE(line);
        forget();
        run(line);
        EXPECT_EQ(mainWindow.codes(), Lines{"FIOP"});
        EXPECT_EQ(mainWindow.commands[0].number, 16387);
        // The dialog is run with the same page number as the command sent to the main window.
        EXPECT_EQ(prompts.runs, (std::vector<MemoryPrompts::Run>{{8210, 16387}}));
        EXPECT_FALSE(irc.connection->connected());
    }
}

TEST_F(ServerCommand, WhileConnectedItAsksFirst) {
    irc.registerAs("me");
    forget();
    // The answer No must leave everything as it was: the selection stays, the list gets no new
    // entry and the link stays up. The question therefore has to come before the list is changed.
    boxes.answer = 7;   // No
    run("/!server irc.other.net:7000");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, loadString(16474));
    EXPECT_EQ(boxes.shown[0].caption, loadString(16473));
    EXPECT_EQ(boxes.shown[0].style, 4u);
    EXPECT_EQ(tree.value("server"), "0");
    EXPECT_EQ(tree.find("server.1"), nullptr);
    EXPECT_TRUE(irc.connection->connected());

    boxes.answer = 6;   // Yes: the old connection closes, the new one follows
    run("/!server irc.other.net:7000");
    EXPECT_EQ(tree.value("server"), "1");
    EXPECT_FALSE(irc.connection->connected());
    // The new connection is asked for through the host and not made at once, so the client is
    // between two links at this point.
    EXPECT_EQ(irc.host.connectCommands, 1);
}

TEST_F(ServerCommand, AnAddressWaitingFromTheCommandLineGivesWay) {
    // A forced entry goes before the selected one when connecting. Left in place, it would send
    // the client to entry 0 although the command had just selected another server.
    tree.at("volatile.forceserver").setValue("0");
    run("/!server irc.other.net");
    EXPECT_EQ(irc.socket.resolvedHost, "irc.other.net");
}

}  // namespace
}  // namespace selk::testing
