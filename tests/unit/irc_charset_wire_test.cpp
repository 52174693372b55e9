// Lines between the wire code page and UTF-8, in the sizes of the connection's
// buffers (a 4095-byte received line, a 1024-byte sent line).
#include <gtest/gtest.h>

#include <array>

#include "doubles/memory_platform.h"
#include "irc/charset.h"
#include "platform/native/iconv_codepages.h"

namespace selk {
namespace {

class WireText : public ::testing::Test {
protected:
    IconvCodePages codePages;
    ScopedPlatform scope{{.codePages = &codePages}};
};

TEST_F(WireText, Cp1251BothWays) {
    EXPECT_EQ(wireToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2, world", 1251), "Привет, world");
    EXPECT_EQ(utf8ToWire("Привет, world", 1251), "\xCF\xF0\xE8\xE2\xE5\xF2, world");
    EXPECT_EQ(utf8ToWire("日本", 1251), "??");       // the page's default character
    EXPECT_EQ(wireToUtf8("\x8F\xE0\xA8", 866), "При");
    EXPECT_EQ(utf8ToWire("\xE2\x82", 1251), "?");    // a cut sequence is decoded as '?'
}

TEST_F(WireText, Utf8PassesUnchanged) {
    std::string odd = "\xC3\x28 \xF0\x9F\x98\x80 \xFF";
    EXPECT_EQ(wireToUtf8(odd, 65001), odd);
    EXPECT_EQ(utf8ToWire(odd, 65001), odd);
}

TEST_F(WireText, AnsiCodePageWhenNothingIsSelected) {
    ConfigTree tree;
    EXPECT_EQ(wireCodePage(tree), 1251u);
    tree.at("volatile.charset").setValue("0");
    codePages.ansiCode = 1252;
    EXPECT_EQ(wireCodePage(tree), 1252u);
    tree.at("volatile.charset").setValue("20866");
    EXPECT_EQ(wireCodePage(tree), 20866u);
}

TEST_F(WireText, ReceivedLineIsCutAfterAWholeCharacter) {
    // 4095 Cyrillic bytes become 8190 bytes of UTF-8; a 4095-byte buffer holds 2047
    // letters, never half of one.
    std::string line(4095, '\xE0');
    std::array<char, 4095> out;
    size_t n = wireToUtf8(line, 1251, out);
    EXPECT_EQ(n, 4094u);
    EXPECT_EQ(std::string(out.data(), 2), "а");
    EXPECT_EQ(wireToUtf8(std::string(5000, 'x'), 1251, out), 4095u);
    EXPECT_EQ(wireToUtf8(std::string(5000, 'x'), 65001, out), 4095u);
}

TEST_F(WireText, SentLineMustFitWhole) {
    std::array<char, 1024> out;
    std::string full = std::string(1022, 'a') + "\r\n";
    EXPECT_EQ(utf8ToWire(full, 1251, out), std::optional<size_t>(1024));
    EXPECT_EQ(std::string(out.data() + 1022, 2), "\r\n");
    // Cyrillic shrinks from two bytes to one: 1024 bytes of UTF-8 fit easily.
    std::string cyrillic;
    for (int i = 0; i < 511; ++i) cyrillic += "ж";
    EXPECT_EQ(utf8ToWire(cyrillic + "\r\n", 1251, out), std::optional<size_t>(513));
    // ISO-2022-JP grows by its escapes; a line that no longer fits is refused whole,
    // so that its CR LF is never cut off.
    std::string kana;
    for (int i = 0; i < 300; ++i) kana += "あa";
    EXPECT_EQ(utf8ToWire(kana, 50220, out), std::nullopt);
    EXPECT_EQ(utf8ToWire(std::string(1025, 'a'), 65001, out), std::nullopt);
    EXPECT_EQ(utf8ToWire(std::string(1025, 'a'), 1251, out), std::nullopt);
}

TEST_F(WireText, Iso2022JpEndsInAscii) {
    EXPECT_EQ(utf8ToWire("aあb", 50220), "a\x1B$B$\"\x1B(Bb");
    EXPECT_EQ(wireToUtf8("a\x1B$B$\"\x1B(Bb", 50220), "aあb");
}

}  // namespace
}  // namespace selk
