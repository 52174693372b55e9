// The wire conversions of the connection through the system's own code pages.
#include <gtest/gtest.h>

#include <array>

#include "irc/charset.h"
#include "platform/platform.h"

namespace selk {
namespace {

TEST(WireTextOnWindows, Cp1251AndCp866BothWays) {
    ASSERT_NE(platform().codePages, nullptr);
    EXPECT_EQ(wireToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2", 1251), "Привет");
    EXPECT_EQ(utf8ToWire("Привет ♪\r\n", 1251), "\xCF\xF0\xE8\xE2\xE5\xF2 ?\r\n");
    // A look-alike is never sent: in cp866 the note would otherwise be a CR.
    EXPECT_EQ(utf8ToWire("При ♪ ◙\r\n", 866), "\x8F\xE0\xA8 ? ?\r\n");
    EXPECT_EQ(wireToUtf8("\x82\xA0", 932), "あ");
}

TEST(WireTextOnWindows, LinesKeepToTheirBuffers) {
    std::array<char, 4095> line;
    EXPECT_EQ(wireToUtf8(std::string(4095, '\xE0'), 1251, line), 4094u);
    std::array<char, 1024> send;
    EXPECT_EQ(utf8ToWire(std::string(1022, 'a') + "\r\n", 1251, send), std::optional<size_t>(1024));
    EXPECT_EQ(utf8ToWire(std::string(1025, 'a'), 1251, send), std::nullopt);
}

}  // namespace
}  // namespace selk
