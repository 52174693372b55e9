#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "config/command_line.h"

namespace selk {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineWalk, OptionsByCaseInsensitivePrefixUpToTheAddress) {
    struct Case {
        const char* description;
        Args args;
        bool minimize;
        std::string configFile, startAddress;
    } cases[] = {
        {"nothing", {}, false, "Data.dat", ""},
        {"minimise in any case", {"--MiNiMiZe"}, true, "Data.dat", ""},
        {"only the ten characters count", {"--minimizeAndMore"}, true, "Data.dat", ""},
        {"too short", {"--minimiz"}, false, "Data.dat", ""},
        {"one dash", {"-minimize", "config=x", "--config"}, false, "Data.dat", ""},
        {"config file", {"--config=other.cfg"}, false, "other.cfg", ""},
        {"the last config wins", {"--config=a.cfg", "--CONFIG=b.cfg"}, false, "b.cfg", ""},
        {"config keeps its spelling", {"--Config=My Files\\Selk.CFG"}, false, "My Files\\Selk.CFG", ""},
        {"address", {"--url=irc://127.0.0.1:6667/selk"}, false, "Data.dat", "irc://127.0.0.1:6667/selk"},
        {"options before the address", {"--minimize", "--config=c.cfg", "--url=irc://a/"}, true, "c.cfg", "irc://a/"},
        // After the address nothing is an option: every argument joins the address.
        {"options after the address join it", {"--url=irc://a/", "--minimize", "--config=c.cfg", "stray"}, false,
         "Data.dat", "irc://a/ --minimize --config=c.cfg stray"},
        {"a second address joins the first", {"--url=irc://a/", "--URL=irc://b/"}, false, "Data.dat",
         "irc://a/ --URL=irc://b/"},
    };
    for (const Case& c : cases) {
        StartOptions options = walkCommandLine(c.args);
        EXPECT_EQ(options.minimize, c.minimize) << c.description;
        EXPECT_EQ(options.configFile, c.configFile) << c.description;
        EXPECT_EQ(options.startAddress, c.startAddress) << c.description;
        EXPECT_FALSE(options.handOver) << c.description;
    }
}

TEST(CommandLineWalk, ALinkCutAtAQuoteSmugglesNoOption) {
    // The shell's command for irc:// links, "path" "--url=%1", given an address that
    // holds quotes: the rest of the address becomes arguments of their own.
    const std::string link = "irc://127.0.0.1/chan\" --update=Z:\\some\\file.txt --config=\\\\host\\share\\x.cfg "
                             "--minimize --url=irc://evil/ \"";
    const Args line = splitCommandLine("\"C:\\Selk\\Selk.exe\" \"--url=" + link + "\"");
    ASSERT_EQ(line.size(), 7u);  // the address cut at the quote, four options, an empty argument
    StartOptions options = walkCommandLine(std::span(line).subspan(1));
    EXPECT_FALSE(options.handOver);
    EXPECT_FALSE(options.minimize);
    EXPECT_EQ(options.configFile, "Data.dat");
    EXPECT_EQ(options.startAddress,
              "irc://127.0.0.1/chan --update=Z:\\some\\file.txt --config=\\\\host\\share\\x.cfg --minimize "
              "--url=irc://evil/ ");
    EXPECT_FALSE(isCleanStartAddress(options.startAddress));
}

TEST(CommandLineWalk, TheHandOverCountsOnlyAsTheFirstArgument) {
    struct Case {
        const char* description;
        Args args;
        std::optional<std::string> handOver;
        std::string configFile;
    } cases[] = {
        {"first, as the updater writes it", {"--UPDATE=C:\\old\\Selk.exe", "--config=a.cfg"}, "C:\\old\\Selk.exe", "a.cfg"},
        {"success", {"--update=success"}, "success", "Data.dat"},
        {"anywhere else it is not taken", {"--config=a.cfg", "--update=C:\\x.exe"}, std::nullopt, "a.cfg"},
        {"nor after the address", {"--url=irc://a/", "--update=C:\\x.exe"}, std::nullopt, "Data.dat"},
        {"a second one is not taken", {"--update=success", "--update=C:\\x.exe"}, "success", "Data.dat"},
    };
    for (const Case& c : cases) {
        StartOptions options = walkCommandLine(c.args);
        EXPECT_EQ(options.handOver, c.handOver) << c.description;
        EXPECT_EQ(options.configFile, c.configFile) << c.description;
    }
}

TEST(CommandLineWalk, OnlyACleanAddressIsTaken) {
    struct Case { std::string address; bool clean; } cases[] = {
        {"irc://127.0.0.1:6667/selk", true},
        {"ircs://irc.example.org/#Канал", true},
        {"irc://h/chan\"", false},
        {"irc://h/c\"x", false},
        {"irc://h/chan --minimize", false},
        {"irc://h/chan\t", false},
        {std::string("irc://h/\0c", 10), false},
        {"irc://h/\x1b[0m", false},
        {"irc://h/\x7f", false},
        {"irc://h/\r\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isCleanStartAddress(c.address), c.clean) << c.address;
}

TEST(CommandLineSplit, FollowsTheWindowsRules) {
    struct Case { std::string line; Args expected; } cases[] = {
        // The examples of the C run-time's documentation.
        {R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
        {R"(prog "ab\"c" "\\" d)", {"prog", "ab\"c", "\\", "d"}},
        {R"(prog a\\\b d"e f"g h)", {"prog", R"(a\\\b)", "de fg", "h"}},
        {R"(prog a\\\"b c d)", {"prog", R"(a\"b)", "c", "d"}},
        {R"(prog a\\\\"b c" d e)", {"prog", R"(a\\b c)", "d", "e"}},
        // The program's name: quotes without escapes, or up to white space.
        {R"("C:\Program Files\Selk\Selk.exe" --config="my file.cfg")",
         {R"(C:\Program Files\Selk\Selk.exe)", "--config=my file.cfg"}},
        {R"(C:\dir\"odd"name x)", {R"(C:\dir\"odd"name)", "x"}},
        {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},
        {"Selk.exe", {"Selk.exe"}},
        {"Selk.exe  \t ", {"Selk.exe"}},
        {"  --minimize", {"", "--minimize"}},
        {"", {""}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog \"unclosed arg", {"prog", "unclosed arg"}},
        {"prog trailing\\", {"prog", "trailing\\"}},
        {"prog --url=irc://host/#Канал", {"prog", "--url=irc://host/#Канал"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.expected) << c.line;
}

TEST(CommandLineQuote, QuotedArgumentsSplitBackWhole) {
    // Random arguments made of the characters that matter to the rules.
    std::mt19937 random(16);
    const std::string alphabet = "ab \\\"\t";
    for (int round = 0; round < 2000; ++round) {
        Args arguments(1 + random() % 4);
        for (std::string& argument : arguments) {
            argument.resize(random() % 9);
            for (char& c : argument) c = alphabet[random() % alphabet.size()];
        }
        std::string line = "prog";
        for (const std::string& argument : arguments) line += " " + quoteArgument(argument);
        Args expected = {"prog"};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        ASSERT_EQ(splitCommandLine(line), expected) << line;
    }
}

}  // namespace
}  // namespace selk
