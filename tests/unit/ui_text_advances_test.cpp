// The advance table keeps a set of blocks per named font: a view whose window
// goes to another monitor and back measures its font again only once per DPI,
// and never mixes the advances of two fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable_ui/message_view/text_advances.h"

namespace selk {
namespace {

// A font whose every advance is its width; each block read is noted.
struct FakeFonts {
    int width = 7;
    std::vector<std::pair<int, char16_t>> reads;   // width, first unit
    AdvanceTable::Fill fill() {
        return [this](char16_t first, bool, std::span<int16_t, AdvanceTable::kBlockUnits> out) {
            reads.emplace_back(width, first);
            for (auto& advance : out) advance = static_cast<int16_t>(width);
        };
    }
};

TEST(TextAdvances, NamedFontsKeepTheirBlocks) {
    FakeFonts font;
    AdvanceTable table(font.fill());
    table.select("Tahoma@96");
    EXPECT_EQ(table.width(u"ab", false), 14);
    font.width = 11;   // the view makes the font at 144 DPI
    table.select("Tahoma@144");
    EXPECT_EQ(table.width(u"ab", false), 22);
    font.width = 7;    // and back at 96
    table.select("Tahoma@96");
    EXPECT_EQ(table.width(u"ab", false), 14);
    EXPECT_EQ(font.reads.size(), 2u) << "the first font's block was read again";
    // Bold is a table of its own within the font.
    EXPECT_EQ(table.width(u"a", true), 7);
    EXPECT_EQ(font.reads.size(), 3u);
}

TEST(TextAdvances, OldestFontIsGivenUpPastTheLimit) {
    FakeFonts font;
    AdvanceTable table(font.fill());
    for (size_t i = 0; i <= AdvanceTable::kKeptFonts; ++i) {
        font.width = static_cast<int>(i) + 1;
        table.select("f" + std::to_string(i));
        EXPECT_EQ(table.advance(u'x', false), font.width);
    }
    const size_t before = font.reads.size();
    font.width = 50;
    table.select("f" + std::to_string(AdvanceTable::kKeptFonts));   // the newest: kept
    EXPECT_EQ(table.advance(u'x', false), static_cast<int>(AdvanceTable::kKeptFonts) + 1);
    table.select("f0");   // the oldest: given up, read in the font there now
    EXPECT_EQ(table.advance(u'x', false), 50);
    EXPECT_EQ(font.reads.size(), before + 1);
}

TEST(TextAdvances, ResetReadsTheCurrentFontAgain) {
    FakeFonts font;
    AdvanceTable table(font.fill());
    table.select("a");
    EXPECT_EQ(table.advance(u'x', false), 7);
    font.width = 9;
    table.reset();
    EXPECT_EQ(table.advance(u'x', false), 9);
    // A reset font lost its name: selecting the name again reads it anew.
    font.width = 4;
    table.select("a");
    EXPECT_EQ(table.advance(u'x', false), 4);
}

}  // namespace
}  // namespace selk
