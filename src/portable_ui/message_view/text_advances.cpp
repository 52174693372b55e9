#include "portable_ui/message_view/text_advances.h"

namespace selk {

int AdvanceTable::load(char16_t unit, bool bold) {
    auto block = std::make_unique<Block>();
    block->fill(0);
    // A negative advance from a broken font would let rows run back over themselves.
    if (fill_) fill_(static_cast<char16_t>(unit / kBlockUnits * kBlockUnits), bold, *block);
    for (int16_t& advance : *block)
        if (advance < 0) advance = 0;
    auto& slot = blocks_[bold][unit / kBlockUnits];
    slot = std::move(block);
    return (*slot)[unit % kBlockUnits];
}

int AdvanceTable::width(std::u16string_view text, bool bold) {
    int sum = 0;
    for (char16_t c : text) sum += advance(c, bold);
    return sum;
}

void AdvanceTable::reset() {
    for (auto& face : blocks_)
        for (auto& block : face) block.reset();
}

}  // namespace selk
