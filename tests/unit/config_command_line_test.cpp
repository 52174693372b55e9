#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/command_line.h"

namespace selk {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineWalk, OptionsByCaseInsensitivePrefix) {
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
        {"all together", {"--url=irc://a/", "--minimize", "--config=c.cfg", "stray"}, true, "c.cfg", "irc://a/"},
    };
    for (const Case& c : cases) {
        int updates = 0;
        StartOptions options = walkCommandLine(c.args, [&](std::string_view) { ++updates; });
        EXPECT_EQ(options.minimize, c.minimize) << c.description;
        EXPECT_EQ(options.configFile, c.configFile) << c.description;
        EXPECT_EQ(options.startAddress, c.startAddress) << c.description;
        EXPECT_EQ(updates, 0) << c.description;
    }
}

TEST(CommandLineWalk, UpdateValuesAreHandedOverAtOnceInOrder) {
    Args args = {"--config=before.cfg", "--update=success", "--UPDATE=C:\\old\\Selk.exe", "--config=after.cfg"};
    std::vector<std::string> handed;
    StartOptions options = walkCommandLine(args, [&](std::string_view value) { handed.emplace_back(value); });
    EXPECT_EQ(handed, (std::vector<std::string>{"success", "C:\\old\\Selk.exe"}));
    EXPECT_EQ(options.configFile, "after.cfg");
    // With no one to hand them to, the walk still reads the rest.
    EXPECT_EQ(walkCommandLine(args, nullptr).configFile, "after.cfg");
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
