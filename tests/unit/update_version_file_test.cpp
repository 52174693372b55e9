// The version file and the test for a newer version, against the program's
// version as the build sets it and against fixed ones.
#include <gtest/gtest.h>

#include "update/program_version.h"
#include "update/version_file.h"

namespace selk {
namespace {

TEST(UpdateVersionFile, AnnouncesANewerVersionOnlyWhenItComesAfterPartByPart) {
    const ProgramVersion current{1, 3, 0};
    struct Case {
        std::string_view text;
        bool newer;
    } cases[] = {
        {"version=1.3.0", false},
        {"version=1.3.1", true},
        {"version=2.0.0", true},
        {"version=1.2.99", false},
        {"version=1.4.0\r\n", true},
        {"VERSION=1.3.1", true},
        {"Version=2.0.0 released\nnotes=none\n", true},
        {"version=1.3.1junk", true},
        // Part by part, not by one number: 1.2.101 and 0.103.1 come before 1.3.0.
        {"version=0.103.1", false},
        {"version=1.2.100", false},
        {"version=1.2.101", false},
        {"version=1.2.999", false},
        {"version=1.10.0", true},
        {"version=2.0.0", true},
        // Anything but the form announces nothing.
        {"", false},
        {"version=", false},
        {"version=2.0", false},
        {"version=2..0", false},
        {"version=2.0.", false},
        {" version=2.0.0", false},
        {"version = 2.0.0", false},
        {"version=-2.0.0", false},
        {"version=+2.0.0", false},
        {"version=0x2.0.0", false},
        {"ver=2.0.0", false},
        {"<html>404</html>", false},
        {"version=9999999999.0.0", false},
        {std::string_view("version=2\0.0.0", 14), false},
    };
    for (const Case& c : cases) EXPECT_EQ(announcesNewer(c.text, current), c.newer) << c.text;
}

TEST(UpdateVersionFile, ReadsTheThreeNumbers) {
    auto read = readVersionFile("version=12.34.56\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(versionNumber(*read), 12 * 10000 + 34 * 100 + 56);
    EXPECT_EQ(versionNumber(*readVersionFile("version=999999999.999999999.999999999")),
              999999999LL * 10000 + 999999999LL * 100 + 999999999LL);
}

TEST(UpdateVersionFile, TheProgramIsNotNewerThanItself) {
    const std::string own = "version=" + programVersionText();
    EXPECT_FALSE(announcesNewer(own, programVersion()));
    auto read = readVersionFile(own);
    ASSERT_TRUE(read);
    EXPECT_EQ(versionNumber(*read), versionNumber(programVersion()));
    ProgramVersion next = programVersion();
    ++next.patch;
    EXPECT_TRUE(announcesNewer("version=" + std::to_string(next.major) + "." + std::to_string(next.minor) + "." +
                                   std::to_string(next.patch),
                               programVersion()));
}

}  // namespace
}  // namespace selk
