// loadString through the executable's own STRINGTABLE (generated from
// res/strings.txt with wide escapes): Cyrillic must arrive byte for byte as UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "text/string_table.h"
#include "update/program_version.h"

namespace selk {
namespace {

TEST(StringTableResources, CyrillicTextsLoadAsUtf8) {
    ASSERT_FALSE(platform().resources->stringBlock(16457 / 16 + 1).empty());
    EXPECT_EQ(loadString(16457), "поврежденный skin файл");
    EXPECT_EQ(loadString(16456), "Ошибка");
    EXPECT_EQ(loadString(16674), "*** server timing out");
    EXPECT_EQ(loadString(16703), "O\xD0\xBF");   // a Latin O and a Cyrillic p
    EXPECT_EQ(loadString(24667), "© 2026 проект Selk IRC");
}

TEST(StringTableResources, MissingNumbersGiveTheEmptyText) {
    EXPECT_EQ(loadString(30000), "");   // no block at all
    EXPECT_EQ(loadString(16404), "");   // a gap in an existing block
    EXPECT_EQ(loadString(24675), "");   // empty on purpose
    char out[4] = "###";
    EXPECT_EQ(loadString(30000, out, sizeof out), 0u);
    EXPECT_EQ(out[0], '\0');
}

// Every text of the source, unescaped as the generator does, against the resource.
TEST(StringTableResources, EveryTextOfTheSource) {
    std::string here = __FILE__;
    std::string root = here.substr(0, here.rfind("/tests/win/"));
    std::ifstream in((root.front() == '/' ? "Z:" + root : root) + "/res/strings.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // NUMBER<TAB>TEXT or NUMBER<TAB>NAME<TAB>TEXT: the text follows the last tab.
        size_t tab = line.rfind('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        if (line.find('\\') != std::string::npos) continue;   // escapes are covered natively
        std::string text = line.substr(tab + 1);
        // The build puts its version where a text says @VERSION@.
        if (size_t at = text.find("@VERSION@"); at != std::string::npos) text.replace(at, 9, programVersionText());
        EXPECT_EQ(loadString(std::stoi(line.substr(0, tab))), text) << line;
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace selk
