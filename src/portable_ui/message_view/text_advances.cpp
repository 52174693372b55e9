#include "portable_ui/message_view/text_advances.h"

#include <algorithm>

namespace selk {

int AdvanceTable::load(char16_t unit, bool bold) {
    auto block = std::make_unique<Block>();
    block->fill(0);
    // A negative advance from a broken font would let rows run back over themselves.
    if (fill_) fill_(static_cast<char16_t>(unit / kBlockUnits * kBlockUnits), bold, *block);
    for (int16_t& advance : *block)
        if (advance < 0) advance = 0;
    auto& slot = fonts_[current_]->blocks[bold][unit / kBlockUnits];
    slot = std::move(block);
    return (*slot)[unit % kBlockUnits];
}

int AdvanceTable::width(std::u16string_view text, bool bold) {
    int sum = 0;
    for (char16_t c : text) sum += advance(c, bold);
    return sum;
}

void AdvanceTable::reset() {
    for (auto& face : fonts_[current_]->blocks)
        for (auto& block : face) block.reset();
    fonts_[current_]->name.clear();
}

void AdvanceTable::select(std::string_view font) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (!font.empty() && fonts_[i]->name == font) {
            // The most recent comes last, so the first is the one to give up.
            std::rotate(fonts_.begin() + static_cast<ptrdiff_t>(i), fonts_.begin() + static_cast<ptrdiff_t>(i) + 1,
                        fonts_.end());
            current_ = fonts_.size() - 1;
            return;
        }
    if (fonts_.size() >= kKeptFonts) fonts_.erase(fonts_.begin());
    fonts_.push_back(std::make_unique<Font>());
    fonts_.back()->name = std::string(font);
    current_ = fonts_.size() - 1;
}

}  // namespace selk
