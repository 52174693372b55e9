// Channel and query logs: where they go, what the files hold, and that no name a
// server or peer chooses leads out of the log folder or into a device.
#include <gtest/gtest.h>

#include "text/utf8.h"

#include "chat/chat_log.h"
#include "chat/window_list.h"
#include "support/chat_fixture.h"

namespace selk {
namespace {

// Replacement goes character by character, so a name keeps its length: "#[a]|b" gives "#_a__b",
// and the three trailing characters of "#trail. ." give three underscores, while dots further in
// stay. A device name gets a leading underscore instead, in any letter case and also before an
// extension, as in "Con.txt" or "aux .log". COM0, CONX and "nuls" are near misses that must come
// through unchanged.
TEST(LogFileName, CaptionPartNeverLeavesTheFolder) {
    struct Case {
        const char* caption;
        const char* name;
    } cases[] = {
        {"#chan", "#chan"},
        {"#[a]|b", "#_a__b"},
        {"#..\\..\\x", "#.._.._x"},
        {"#a/b", "#a_b"},
        {"#c:d", "#c_d"},
        {"#w*h?a\"t", "#w_h_a_t"},
        {"#<x>", "#_x_"},
        {"a\x01" "b\x1f", "a_b_"},
        {"nul", "_nul"},
        {"COM1", "_COM1"},
        {"lpt9", "_lpt9"},
        {"Con.txt", "_Con.txt"},
        {"aux .log", "_aux .log"},
        {"COM0", "COM0"},
        {"CONX", "CONX"},
        {"nuls", "nuls"},
        {"..", "__"},
        {"...", "___"},
        {"#trail. .", "#trail___"},
        {"#Привет", "#Привет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(logFileCaption(c.caption), c.name);
    }
}

// The folder is cleaned too, but keeps its drive colon and backslashes: "D:\Logs[old]" becomes
// "D:\Logs_old_". The device check must also work when the extension is empty. The last path has
// 250 + 1 + 5 + 4 = 260 characters and comes back whole, so a length limit has to be applied by
// the caller.
TEST(LogFileName, PathJoinsFolderCaptionAndExtension) {
    EXPECT_EQ(logFilePath("Log", "#[a]|b", ".txt"), "Log\\#_a__b.txt");
    EXPECT_EQ(logFilePath("D:\\Logs[old]", "peer", ".log"), "D:\\Logs_old_\\peer.log");
    EXPECT_EQ(logFilePath("Log", "nul", ""), "Log\\_nul");
    std::string longFolder(250, 'f');
    EXPECT_EQ(logFilePath(longFolder, "#chan", ".txt"), longFolder + "\\#chan.txt");
}

class LogTest : public testing::ChatFixture {
protected:
    // Logging has to be on before a test opens its window, because a window takes up this setting
    // when it opens.
    LogTest() {
        set("logging.enable", "Yes");
        // The fields run year, month, day, day of week, hour, minute, second, milliseconds, so
        // this is 22.12.2026 09:05:07, the time in the expected session lines.
        clock.local = {2026, 12, 22, 2, 9, 5, 7, 0};
    }
    // Indexing the map adds an empty entry for an unknown path. A test that a file is absent must
    // therefore use count() on the map, not this helper.
    const std::string& file(const std::string& path) { return files.content[path]; }
};

TEST_F(LogTest, SessionLinesFrameEveryEntryOnDisk) {
    ChatWindow* w = open("#chan");
    w->printMessage("привет", "bob");
    // The literal is split because the hex escape would otherwise take in the digit 4. The colour
    // code with its numbers and the tab are both left out of the log, which gives "colourless".
    w->print(kMessageSystem, "\x03" "4,12colour\tless");
    // Closing the window is what writes the final session line expected below.
    list->close(w->id());
    EXPECT_EQ(files.directories.count("Log"), 1u);
    // An entry begins with its line break instead of ending with one, so the file has no break
    // after the last entry.
    EXPECT_EQ(file("Log\\#chan.txt"),
              "\r\n[09:05] *** начало сессии (22.12.2026 09:05:07)"
              "\r\n[09:05] <bob> привет"
              "\r\n[09:05] colourless"
              "\r\n[09:05] *** прекращение сессии");
}

TEST_F(LogTest, EveryRunAppendsAndReopeningAddsASessionLine) {
    files.content["Log\\#chan.txt"] = "\r\nearlier run";
    ChatWindow* w = open("#chan");
    // The window is made inactive but not closed, so opening the name again adds a second start
    // line with no end line before it.
    w->setActive(false);
    open("#chan");
    EXPECT_EQ(file("Log\\#chan.txt"),
              "\r\nearlier run"
              "\r\n[09:05] *** начало сессии (22.12.2026 09:05:07)"
              "\r\n[09:05] *** начало сессии (22.12.2026 09:05:07)");
}

// The view and the log have separate switches for the timestamp but share its format. With the
// view's switch off, the line on screen is bare while the log still starts with 09:05:07. Turning
// off the log's switch affects the next line of a window that is already open.
TEST_F(LogTest, LogTimestampFollowsItsOwnSetting) {
    set("options.timestamp", "no");
    set("options.timestamp.format", "%H:%M:%s");
    ChatWindow* w = open("peer");
    w->printMessage("hi", "peer");
    EXPECT_EQ(viewOf(w)->lines().back(), "<peer> hi");
    // As entries start with a line break, the text from the last one on is the newest entry.
    EXPECT_EQ(file("Log\\peer.txt").substr(file("Log\\peer.txt").rfind('\n')), "\n09:05:07 <peer> hi");
    set("logging.timestamp", "no");
    w->printMessage("bare", "peer");
    EXPECT_EQ(file("Log\\peer.txt").substr(file("Log\\peer.txt").rfind('\n')), "\n<peer> bare");
}

TEST_F(LogTest, NamesFromOutsideStayInTheFolder) {
    // In "!12345room" the five characters after the exclamation mark do not reach the file name,
    // which leaves "!room".
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"#..\\..\\x", "Log\\#.._.._x.txt"},
        {"#a/b", "Log\\#a_b.txt"},
        {"#c:d", "Log\\#c_d.txt"},
        {"nul", "Log\\_nul.txt"},
        {"COM1", "Log\\_COM1.txt"},
        {"#...", "Log\\#___.txt"},
        {"#Канал", "Log\\#Канал.txt"},
        {"!12345room", "Log\\!room.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatWindow* w = open(c.name);
        EXPECT_TRUE(w->hasLog());
        EXPECT_NE(file(c.path).find("начало сессии"), std::string::npos);
    }
    // This walks all files the test has produced, so a log written somewhere other than the
    // expected path is caught as well.
    for (const auto& [path, content] : files.content) {
        // Skips the four characters of "Log\"; what remains must be a bare file name.
        std::string_view name = std::string_view(path).substr(4);
        EXPECT_EQ(path.substr(0, 4), "Log\\");
        EXPECT_EQ(name.find_first_of("\\/:"), std::string_view::npos) << path;
    }
}

TEST_F(LogTest, WindowsWhoseNamesMeetShareOneFile) {
    open("#a[b");
    open("#a]b");
    const std::string& log = file("Log\\#a_b.txt");
    // There is one line break for the session start of either window, so a second open that
    // truncated the file would leave 1.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(LogTest, ChangingTheSettingOnlyCountsForNewWindows) {
    set("logging.enable", "no");
    ChatWindow* before = open("#before");
    set("logging.enable", "yes");
    EXPECT_FALSE(before->hasLog());
    ChatWindow* after = open("#after");
    set("logging.enable", "no");
    // This window opened while logging was on and keeps its log after the setting is turned off.
    after->printMessage("still logged", "me");
    EXPECT_NE(file("Log\\#after.txt").find("still logged"), std::string::npos);
    EXPECT_EQ(files.content.count("Log\\#before.txt"), 0u);
}

TEST_F(LogTest, OnlyChannelsAndQueriesAreLogged) {
    EXPECT_FALSE(status->hasLog());
    // The channel list and user list open by name like a channel does, yet get no log.
    EXPECT_FALSE(open(kChannelListName)->hasLog());
    EXPECT_FALSE(open(kUserListName)->hasLog());
    EXPECT_TRUE(open("peer")->hasLog());
}

TEST_F(LogTest, FileThatDoesNotOpenMeansNoLog) {
    // A path in readOnly makes opening that log file fail.
    files.readOnly.insert("Log\\#locked.txt");
    ChatWindow* w = open("#locked");
    EXPECT_FALSE(w->hasLog());
    w->printMessage("shown anyway", "bob");
    EXPECT_EQ(viewOf(w)->lines().back(), "[09:05] <bob> shown anyway");
}

TEST_F(LogTest, FileThatDoesNotOpenIsSaidInTheWindow) {
    files.readOnly.insert("Log\\#locked.txt");
    ChatWindow* w = open("#locked");
    EXPECT_EQ(viewOf(w)->lines().front(), "[09:05] !!! лог-файл Log\\#locked.txt не открылся: это окно не записывается в лог");
}

// The system opens paths of up to 259 UTF-16 units; a longer one is never cut into
// the name of another file or folder: the window logs nothing and says so.
TEST_F(LogTest, APathLongerThanTheSystemOpensIsNotCutButRefusedAloud) {
    std::string folder = "C:\\";
    for (int i = 0; i < 200; ++i) folder += "ж";   // 2 bytes, 1 unit each
    // The folder is 203 units long. With a backslash, a name of 51 and ".txt" the path has 203 + 1
    // + 51 + 4 = 259 units and is logged; one more letter makes 260 and is refused.
    struct Case {
        std::string name;
        bool logged;
    } cases[] = {
        {"#" + std::string(50, 'a'), true},
        {"#" + std::string(51, 'a'), false},
    };
    set("logging.location", folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::string path = folder + "\\" + c.name + ".txt";
        // Checks the sum in UTF-16 units. Counted in bytes both paths would be far past 259, as
        // the 200 Cyrillic letters take two each.
        ASSERT_EQ(utf8ToUtf16(path).size(), c.logged ? 259u : 260u);
        ChatWindow* w = open(c.name);
        EXPECT_EQ(w->hasLog(), c.logged);
        EXPECT_EQ(files.content.count(path), c.logged ? 1u : 0u);
        if (!c.logged) {
            EXPECT_EQ(viewOf(w)->lines().front(),
                      "[09:05] !!! путь лог-файла " + path + " длиннее 259 знаков: это окно не записывается в лог");
        }
    }
    // One file in total shows that the refused path did not turn up under a shortened name.
    EXPECT_EQ(files.content.size(), 1u);
}

TEST_F(LogTest, FolderAndExtensionComeFromTheSettings) {
    set("logging.location", "Chats");
    set("logging.extension", ".log");
    // Both settings must be in place before this call, which creates the folder and the file.
    open("#chan");
    EXPECT_EQ(files.directories.count("Chats"), 1u);
    EXPECT_EQ(files.content.count("Chats\\#chan.log"), 1u);
}

}  // namespace
}  // namespace selk
