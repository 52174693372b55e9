// The code page of each received line: hard lines written by iconv in the page a
// sender uses, read back through the detection and the wire conversion; the letter
// tables' view of every byte against iconv's; the setting that switches it off.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "config/config_node.h"
#include "doubles/memory_platform.h"
#include "irc/charset.h"
#include "irc/charset_detection.h"
#include "irc/charset_letters.h"
#include "platform/native/iconv_codepages.h"

namespace selk {
namespace {

// The text in that page as iconv writes it; characters it lacks make the call fail.
std::string iconvBytes(std::string_view utf8, unsigned page) {
    if (page == kCodePageUtf8) return std::string(utf8);
    iconv_t cd = iconv_open(iconvName(page).c_str(), "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << page;
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<size_t>(-1)) << utf8 << " in " << page;
    out.resize(static_cast<size_t>(to - out.data()));
    iconv_close(cd);
    return out;
}

class LineCodePage : public ::testing::Test {
protected:
    IconvCodePages codePages;   // ANSI code page 1251
    ScopedPlatform scope{{.codePages = &codePages}};
};

struct HardLine {
    const char* description;
    const char* text;     // UTF-8
    unsigned written;     // the sender's page
    unsigned fallback;    // the selected page (the ANSI page when UTF-8 is selected)
    unsigned read;        // the page the line must be read in
};

TEST_F(LineCodePage, HardLinesAreReadInTheirSendersPage) {
    const HardLine lines[] = {
        // Each of the four pages, whatever is selected.
        {"KOI8-R among cp1251 users", "Привет всем, как дела на работе?", kCodePageKoi8R, 1251, kCodePageKoi8R},
        {"cp866 from an old DOS client", "ну и где все, спят что ли", kCodePageCp866, 1251, kCodePageCp866},
        {"ISO-8859-5", "Сегодня дождь, завтра снег.", kCodePageIso88595, 1251, kCodePageIso88595},
        {"cp1251 among KOI8-R users", "Кто-нибудь знает, где найти драйвер?", 1251, kCodePageKoi8R, 1251},
        {"cp1251 with UTF-8 selected (the ANSI page)", "Я сегодня опоздаю", 1251, 1251, 1251},
        {"KOI8-R with UTF-8 selected", "Я сегодня опоздаю", kCodePageKoi8R, 1251, kCodePageKoi8R},
        // Capitals and punctuation of the page's own.
        {"all capitals in cp866", "СЛЕДСТВИЕ КЛИПШТЕЙНА", kCodePageCp866, 1251, kCodePageCp866},
        {"all capitals in KOI8-R", "ВНИМАНИЕ ВСЕМ", kCodePageKoi8R, 1251, kCodePageKoi8R},
        {"guillemets and a dash in cp1251", "«Мастер и Маргарита» — лучшая книга", 1251, kCodePageKoi8R, 1251},
        {"Latin words between Cyrillic ones", "поставил Debian 12 на ThinkPad, всё работает", kCodePageKoi8R, 1251,
         kCodePageKoi8R},
        {"a nick in the prefix", ":Вася!~vasya@host PRIVMSG #чат :ну привет", kCodePageKoi8R, 1251, kCodePageKoi8R},
        // UTF-8 wins over any selection; a line beyond the BMP too.
        {"UTF-8 with cp1251 selected", "привет из юникода", kCodePageUtf8, 1251, kCodePageUtf8},
        {"UTF-8 emoji", "ok \xF0\x9F\x98\x80", kCodePageUtf8, kCodePageKoi8R, kCodePageUtf8},
        // Too little to tell: the selected page stays.
        {"two letters", "да", kCodePageKoi8R, 1251, 1251},
        {"a lone dash", "ok — fine", 1251, kCodePageKoi8R, kCodePageKoi8R},
        // Text that is no Russian stays in its own page.
        {"Ukrainian in cp1251", "Привіт, як справи? Все добре, дякую.", 1251, 1251, 1251},
        {"German in cp1252", "Größenwahn über Äpfel und Öl", 1252, 1252, 1252},
        {"French in cp1252", "Où est la gare? Très loin, à côté du marché.", 1252, 1252, 1252},
        {"guillemets around Latin words", "Er sagte: »Nein, danke« und ging", 1252, 1252, 1252},
        {"Japanese in Shift-JIS", "今日は雨が降っています。", 932, 932, 932},
    };
    for (const HardLine& line : lines) {
        SCOPED_TRACE(line.description);
        std::string bytes = iconvBytes(line.text, line.written);
        unsigned read = detectLineCodePage(bytes, line.fallback);
        EXPECT_EQ(read, line.read);
        // Read in the page found, the line is the text again (iconv writes it, the
        // wire conversion reads it).
        if (line.read == line.written) {
            EXPECT_EQ(wireToUtf8(bytes, read), line.text);
        }
    }
}

// High bytes as a random source gives them, the same each run.
std::string noise() {
    std::string bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 200; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(0x80 | (state >> 16));
    }
    return bytes;
}

TEST_F(LineCodePage, AsciiAndBrokenBytesKeepTheSelectedPage) {
    const struct {
        const char* description;
        std::string bytes;
        unsigned fallback;
    } lines[] = {
        {"ASCII", ":nick!u@h PRIVMSG #chan :hello there", 1251},
        {"ASCII with ISO-2022-JP selected", "a\x1B$B$\"\x1B(Bb", 50220},
        {"empty", "", kCodePageKoi8R},
        {"noise of high bytes", noise(), 1251},
        {"box drawing in cp866", "\xC9\xCD\xCD\xCD\xBB \xBA  \xBA \xC8\xCD\xCD\xCD\xBC", kCodePageKoi8R},
        {"a cut UTF-8 sequence", "caf\xC3", kCodePageKoi8R},
        {"an overlong slash is no UTF-8", "a\xC0\xAF" "b", 1251},
    };
    for (const auto& line : lines) EXPECT_EQ(detectLineCodePage(line.bytes, line.fallback), line.fallback) << line.description;
}

TEST_F(LineCodePage, ALongLineIsDecidedByItsStart) {
    // KOI8-R text first, then bytes of no page: only the first high bytes are read.
    std::string line = iconvBytes(std::string(40, ' ') + "где мои тапочки? ", kCodePageKoi8R);
    while (line.size() < 1000) line += iconvBytes("опять потерял, ", kCodePageKoi8R);
    std::string tail(3000, '\x80');
    EXPECT_EQ(detectLineCodePage(line + tail, 1251), kCodePageKoi8R);
}

// The tables say which bytes are Russian letters of which case in each page; iconv,
// the oracle, says which characters the bytes are.
TEST_F(LineCodePage, TheLetterTablesReadEveryByteAsIconvDoes) {
    const std::u16string lower = u"абвгдежзийклмнопрстуфхцчшщъыьэюяё";
    const std::u16string upper = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ";
    for (int page = 0; page < letters::kPageCount; ++page) {
        const unsigned number = letters::kPageNumbers[page];
        for (int b = 0; b < 256; ++b) {
            char byte = static_cast<char>(b);
            char16_t unit[2] = {};
            size_t n = codePages.toUtf16(number, {&byte, 1}, unit);
            ASSERT_EQ(n, 1u) << number << " " << b;
            size_t at = lower.find(unit[0]);
            int wantCase = letters::kLower;
            if (at == std::u16string::npos) {
                at = upper.find(unit[0]);
                wantCase = letters::kUpper;
            }
            const int state = letters::kByteStates[b][page];
            SCOPED_TRACE(testing::Message() << number << " byte " << b);
            if (at == std::u16string::npos) {
                EXPECT_GE(letters::classOf(state), letters::kRussianLetters);
            } else {
                EXPECT_EQ(letters::classOf(state), static_cast<int>(at));
                EXPECT_EQ(letters::caseOf(state), wantCase);
            }
        }
    }
}

TEST_F(LineCodePage, TheSettingSwitchesItOffAndUtf8FallsBackToTheAnsiPage) {
    ConfigTree tree;
    const std::string koi8 = iconvBytes("Привет всем, как дела на работе?", kCodePageKoi8R);
    const std::string broken = "\x80\x81\x82 \xC3";
    tree.at("volatile.charset").setInt(1251);
    tree.at("options.detectcharset").setValue("yes");
    EXPECT_EQ(receivedLineCodePage(tree, koi8), kCodePageKoi8R);
    tree.at("options.detectcharset").setValue("no");
    EXPECT_EQ(receivedLineCodePage(tree, koi8), 1251u);

    tree.at("volatile.charset").setInt(static_cast<int>(kCodePageUtf8));
    EXPECT_EQ(receivedLineCodePage(tree, broken), kCodePageUtf8);   // off: the bytes pass as they are
    tree.at("options.detectcharset").setValue("YES");
    codePages.ansiCode = 866;
    EXPECT_EQ(receivedLineCodePage(tree, broken), 866u);
    EXPECT_EQ(receivedLineCodePage(tree, koi8), kCodePageKoi8R);
    // Valid UTF-8, ASCII too, passes as it is.
    EXPECT_EQ(receivedLineCodePage(tree, "привет"), kCodePageUtf8);
    EXPECT_EQ(receivedLineCodePage(tree, "hello"), kCodePageUtf8);
}

}  // namespace
}  // namespace selk
