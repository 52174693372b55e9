#pragma once
// The advances of the message view's font, in pixels, for its regular and its bold
// face. They are asked of the owner a block of 256 codes at a time, the first time a
// unit of the block is measured (the Win32 view reads a block with one call into the
// font), and kept per font: a view that goes back to a font it had (its window
// moved to a monitor of another DPI and back) measures nothing again. Wrapping,
// hit testing and painting all measure through one table, so a row never ends
// where the paint would not.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

class AdvanceTable {
public:
    static constexpr size_t kBlockUnits = 256;
    // Writes the advances of the 256 units from `first` (a multiple of 256) in the
    // regular or the bold face.
    using Fill = std::function<void(char16_t first, bool bold, std::span<int16_t, kBlockUnits> advances)>;

    explicit AdvanceTable(Fill fill) : fill_(std::move(fill)) {}

    int advance(char16_t unit, bool bold) {
        const auto& block = fonts_[current_]->blocks[bold][unit / kBlockUnits];
        return block ? (*block)[unit % kBlockUnits] : load(unit, bold);
    }
    int width(std::u16string_view text, bool bold);

    // The font changed to one without a name: every block is asked for again.
    void reset();
    // The font changed to the one named (its face and DPI, say): the blocks read
    // in it before are used again. The last kKeptFonts fonts are kept.
    void select(std::string_view font);
    static constexpr size_t kKeptFonts = 4;

private:
    using Block = std::array<int16_t, kBlockUnits>;
    struct Font {
        std::string name;
        std::array<std::array<std::unique_ptr<Block>, 256>, 2> blocks;
    };
    int load(char16_t unit, bool bold);

    Fill fill_;
    std::vector<std::unique_ptr<Font>> fonts_ = [] {
        std::vector<std::unique_ptr<Font>> one;
        one.push_back(std::make_unique<Font>());
        return one;
    }();
    size_t current_ = 0;
};

}  // namespace selk
