// The mentions window: every highlighted line of every window, as the server's
// lines bring them through the dispatcher, kept across a reconnect, and opened
// back in its window at the line.
#include <gtest/gtest.h>

#include "chat/mentions.h"
#include "irc/connection_messages.h"
#include "platform/window_messages.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

using Rows = std::vector<std::string>;

struct MentionsTest : ::testing::Test, IrcFixture {
    MentionsTest() {
        tree.at("options.reconnect").setValue("yes");
        tree.at("options.timestamp.format").setValue("[%H:%M]");
        tree.at("options.highlight.nick").setValue("yes");
        clock.local = {2027, 1, 5, 2, 9, 5, 0, 0};
        // As the program wires them: the windows know the own nick.
        windows->context().ownNick = [this]() -> std::string_view { return connection->ownNick(); };
        registerAs("me");
        line(":me!u@h JOIN :#b");
        line(":me!u@h JOIN :#a");
    }
    const std::deque<Mention>& mentions() const { return windows->mentions().entries(); }
    MemoryListView* rowsOf(const ChatWindow* window) {
        for (MemoryListView* view : mainWindow.listViews)
            if (view && window && view == window->listBox()) return view;
        return nullptr;
    }
    // The link lost and made again: the countdown's connect, the welcome, the
    // channels joined again.
    void reconnect() {
        handleSocketEvent(*connection, socket.handle(), kSocketClose);
        clock.ticks = connection->reconnectState().due;
        connection->checkReconnect();
        connect();
        line(":irc.example.net 001 me :Welcome");
        line(":me!u@h JOIN :#b");
        line(":me!u@h JOIN :#a");
    }
};

TEST_F(MentionsTest, HighlightsOfEveryWindowLandInOrderWithTheirWindowTimeAndLine) {
    line(":bob!u@h PRIVMSG #b :something important");
    line(":bob!u@h PRIVMSG #a :nothing to see");
    clock.local.minute = 7;
    line(":eve!u@h PRIVMSG #a :me: look");        // the own nick
    line(":eve!u@h PRIVMSG me :important, privately");
    ASSERT_EQ(mentions().size(), 3u);
    struct Expected {
        const char* window;
        int minute;
        const char* text;
    } expected[] = {{"#b", 5, "<bob> something important"}, {"#a", 7, "<eve> me: look"},
                    {"eve", 7, "<eve> important, privately"}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Mention& m = mentions()[i];
        const ChatWindow* window = windows->findById(m.windowId);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->captionText(), expected[i].window);
        EXPECT_EQ(m.window, expected[i].window);
        EXPECT_EQ(m.time.minute, expected[i].minute);
        EXPECT_EQ(m.text, expected[i].text);
        // The number names that very line in its window.
        ASSERT_TRUE(window->messages().holds(m.number));
        EXPECT_EQ(window->messages().byNumber(m.number).text, expected[i].text);
    }

    // Opened, the window shows them as rows in that order, newest at the bottom,
    // though "#a" would sort before "#b"; and the next one comes below them.
    ChatWindow* shown = windows->open(kMentionsName);
    EXPECT_EQ(shown->kind(), kMentionsWindow);
    EXPECT_EQ(shown->captionText(), "Упоминания");
    EXPECT_EQ(shown->messageView(), nullptr);
    ASSERT_NE(rowsOf(shown), nullptr);
    line(":bob!u@h PRIVMSG #a :important again");
    EXPECT_EQ(rowsOf(shown)->rows(), (Rows{"[09:05] #b <bob> something important", "[09:07] #a <eve> me: look",
                                           "[09:07] eve <eve> important, privately",
                                           "[09:07] #a <bob> important again"}));
}

TEST_F(MentionsTest, AReconnectKeepsThemAndTheWindow) {
    line(":bob!u@h PRIVMSG #b :something important");
    ChatWindow* shown = windows->open(kMentionsName);
    const int32_t id = shown->id();
    reconnect();
    line(":bob!u@h PRIVMSG #a :important after");
    ASSERT_EQ(windows->findById(id), shown);
    ASSERT_EQ(mentions().size(), 2u);
    EXPECT_EQ(mentions()[0].text, "<bob> something important");
    EXPECT_EQ(mentions()[1].text, "<bob> important after");
    EXPECT_EQ(rowsOf(shown)->rows(),
              (Rows{"[09:05] #b <bob> something important", "[09:05] #a <bob> important after"}));
    // Closed and opened again, it shows them all again.
    windows->close(id);
    EXPECT_EQ(rowsOf(windows->open(kMentionsName))->rows(),
              (Rows{"[09:05] #b <bob> something important", "[09:05] #a <bob> important after"}));
}

TEST_F(MentionsTest, ARowOpensItsWindowAtItsLineMarked) {
    line(":bob!u@h PRIVMSG #b :something important");
    for (int i = 0; i < 5; ++i) line(":bob!u@h PRIVMSG #b :chatter");
    line(":bob!u@h PRIVMSG #a :important here");
    ChatWindow* b = windows->find("#b");
    std::vector<int32_t> switched;
    auto switchTo = [&](ChatWindow& window) { switched.push_back(window.id()); };
    EXPECT_EQ(windows->mentions().open(*windows, 0, switchTo), b);
    EXPECT_EQ(switched, (std::vector<int32_t>{b->id()}));
    MemoryMessageView* view = nullptr;
    for (MemoryMessageView* each : mainWindow.messageViews)
        if (each && each == b->messageView()) view = each;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->marked, mentions()[0].number);
    // A row past the end, or one whose window was closed, opens nothing.
    EXPECT_EQ(windows->mentions().open(*windows, 2, switchTo), nullptr);
    windows->close(windows->find("#a")->id());
    EXPECT_EQ(windows->mentions().open(*windows, 1, switchTo), nullptr);
    EXPECT_EQ(switched.size(), 1u);
}

}  // namespace
}  // namespace selk
