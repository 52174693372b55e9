// loadString over the generated native tables (same layout as the Windows
// STRINGTABLE) and over hand-made blocks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "doubles/memory_platform.h"
#include "text/string_table.h"
#include "text/utf8.h"
#include "update/program_version.h"

namespace selk {
namespace {

TEST(LoadString, KnownTextsAndMissingOnes) {
    EXPECT_EQ(loadString(16674), "*** server timing out");
    EXPECT_EQ(loadString(16457), "поврежденный skin файл");
    EXPECT_EQ(loadString(16401), "*** Не удается подключиться: удаленный компьютер не отвечает (Fehler #%03i)");
    EXPECT_EQ(loadString(16404), "");   // a gap inside an existing block
    EXPECT_EQ(loadString(30000), "");   // a block that does not exist
    EXPECT_EQ(loadString(-1), "");
    EXPECT_EQ(loadString(70000), "");
    char out[8] = "#######";
    EXPECT_EQ(loadString(30000, out, sizeof out), 0u);
    EXPECT_EQ(out[0], '\0');
}

TEST(LoadString, CapacityCutsAfterAWholeCharacterAndTerminates) {
    // "Ошибка": six Cyrillic letters, twelve bytes.
    char out[16];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(loadString(16456, out, 6), 4u);   // room for 5 bytes: two letters
    EXPECT_EQ(std::string(out, 5), std::string("Ош\0", 5));
    EXPECT_EQ(loadString(16456, out, 1), 0u);
    EXPECT_EQ(out[0], '\0');
    out[0] = '#';
    EXPECT_EQ(loadString(16456, out, 0), 0u);   // no room even for the NUL
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(loadString(16456, 5), "Ош");
    EXPECT_EQ(loadString(16456, 13), "Ошибка");
}

// Resources made by hand, to show what a short or damaged block gives.
struct BlockResources final : Resources {
    std::map<int, std::vector<char16_t>> blocks;
    std::span<const unsigned char> rcdata(int) override { return {}; }
    std::span<const char16_t> stringBlock(int block) override {
        auto it = blocks.find(block);
        return it == blocks.end() ? std::span<const char16_t>{} : std::span<const char16_t>(it->second);
    }
};

TEST(LoadString, ShortAndDamagedBlocks) {
    BlockResources res;
    // Block 2 holds numbers 16..31: "ab", "", then the block ends early.
    res.blocks[2] = {2, u'a', u'b', 0};
    // Block 3 (32..47): a length that runs past the end of the block.
    res.blocks[3] = {0, 9, u'x', u'y'};
    ScopedPlatform scope({.resources = &res});
    EXPECT_EQ(loadString(16), "ab");
    EXPECT_EQ(loadString(17), "");
    EXPECT_EQ(loadString(18), "");   // past the block's end
    EXPECT_EQ(loadString(31), "");
    EXPECT_EQ(loadString(33), "xy");
    EXPECT_EQ(loadString(34), "");
}

// The source of the table, read back with its escapes: every text must load
// byte for byte as the generator wrote it.
std::map<int, std::string> readStringsSource(const char* path) {
    std::map<int, std::string> table;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // NUMBER<TAB>TEXT or NUMBER<TAB>NAME<TAB>TEXT: the text follows the last tab.
        size_t tab = line.rfind('\t');
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] != '\\') { text += line[i]; continue; }
            char e = line[++i];
            if (e == 'n') text += '\n';
            else if (e == 't') text += '\t';
            else if (e == 'r') text += '\r';
            else if (e == '\\') text += '\\';
            else if (e == 'x') {
                char16_t unit = static_cast<char16_t>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                text += utf16ToUtf8(std::u16string(1, unit));
                i += 2;
            }
        }
        table[std::stoi(line.substr(0, tab))] = text;
    }
    return table;
}

TEST(LoadString, EveryTextOfTheSourceLoadsExactly) {
    std::map<int, std::string> table = readStringsSource("res/strings.txt");
    ASSERT_GT(table.size(), 200u);
    for (auto& [number, text] : table) {
        // The build puts its version where a text says @VERSION@.
        if (size_t at = text.find("@VERSION@"); at != std::string::npos) text.replace(at, 9, programVersionText());
        EXPECT_EQ(loadString(number), text) << number;
    }
    EXPECT_EQ(loadString(16454), "Selk IRC v" + programVersionText());
    EXPECT_EQ(table.at(24675), "");   // kept empty on purpose
}

}  // namespace
}  // namespace selk
