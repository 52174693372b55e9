// The command lines of the hand-over: what the next program is started with, and
// that it reads the arguments back as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/command_line.h"
#include "update/hand_over_parameters.h"

namespace selk {
namespace {

using Args = std::vector<std::string>;

TEST(UpdateHandOver, ParametersPassTheArgumentsOnButNoEarlierUpdate) {
    struct Case {
        const char* description;
        std::string first;
        Args arguments;
        std::string parameters;
    } cases[] = {
        {"no arguments", "--update=success", {}, "--update=success"},
        {"the hand-over's own argument gives only its space, two more follow",
         "--update=success",
         {"--update=C:\\old\\Selk.exe", "--config=a.cfg", "--minimize"},
         "--update=success  --config=a.cfg --minimize"},
        {"any letter case of the option", "--update=success", {"--UPDATE=x", "irc://h/c"}, "--update=success  irc://h/c"},
        {"arguments with blanks and quotes stay whole",
         updateOptionFor("C:\\Program Files\\Selk\\Selk.exe"),
         {"--config=My Files\\a b.cfg", "say \"hi\"", ""},
         "\"--update=C:\\Program Files\\Selk\\Selk.exe\" \"--config=My Files\\a b.cfg\" \"say \\\"hi\\\"\" \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(handOverParameters(c.first, c.arguments), c.parameters);
    }
}

TEST(UpdateHandOver, TheNextProgramReadsTheArgumentsBack) {
    const Args arguments = {"--config=C:\\Users\\Я\\my cfg\\", "a\\\\\"b", "\\", "tab\there", "--url=irc://h/#c"};
    const std::string old = "C:\\Program Files (x86)\\Selk IRC\\Selk.exe";
    Args read = splitCommandLine("\"C:\\Temp\\SELK.EXE\" " + handOverParameters(updateOptionFor(old), arguments));
    Args expected = {"C:\\Temp\\SELK.EXE", "--update=" + old};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(isUpdateSuccess("SUCCESS"));
    EXPECT_FALSE(isUpdateSuccess("success "));
}

TEST(UpdateHandOver, TheProofNamesTheStarterAndExactlyTheValue) {
    const std::string old = "C:\\Program Files\\Selk\\Selk.exe";
    EXPECT_EQ(provenHandOver(handOverProof(4242, old), old), 4242u);
    EXPECT_EQ(provenHandOver(handOverProof(0, "success"), "success"), 0u);
    struct Case { const char* description; std::string proof, value; } refused[] = {
        {"no proof at all", "", old},
        {"another target", handOverProof(7, "C:\\Selk\\Selk.exe"), "Z:\\some\\file.txt"},
        {"the target in another letter case", handOverProof(7, old), "c:\\program files\\selk\\selk.exe"},
        {"a proof of success is none for a path", handOverProof(7, "success"), old},
        {"no process id", "|" + old, old},
        {"a process id that is no number", "12a|" + old, old},
        {"a process id beyond 32 bits", "4294967296|" + old, old},
        {"an empty value", "7|", ""},
    };
    for (const Case& c : refused) EXPECT_FALSE(provenHandOver(c.proof, c.value)) << c.description;
}

}  // namespace
}  // namespace selk
