#pragma once
// A message store and the pieces of a message view over it, measured with a font
// whose advances are easy to count: 10 pixels a unit, 5 a space, 4 an 'i', 16 a
// 'W', nothing for a combining mark; the bold face is 2 pixels wider a unit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chat/message_store.h"
#include "portable_ui/message_view/message_view_line.h"
#include "portable_ui/message_view/message_view_rows.h"
#include "portable_ui/message_view/text_advances.h"

namespace selk::testing {

int fixedAdvance(char16_t unit, bool bold);
AdvanceTable::Fill fixedAdvances();

// Kind colours 0x10 + kind, the timestamp 0x18; timestamps off; background white.
ViewPresentation plainPresentation();

// A line of one look covering the whole text.
ViewLine plainLine(std::u16string_view text);

// The rows of a laid-out line as UTF-8 texts.
std::vector<std::string> rowTexts(const LaidOutLine& line);

struct ViewParts {
    MessageStore store;
    AdvanceTable advances{fixedAdvances()};
    ViewLineBuilder builder;
    MessageViewRows rows{store, builder, advances};

    ViewParts() { builder.setPresentation(plainPresentation()); }
    // Appends lines (UTF-8) of kind 0 at 09:05:07 and syncs the rows.
    void add(const std::vector<std::string>& lines);
    void add(std::string_view line) { add(std::vector<std::string>{std::string(line)}); }
};

}  // namespace selk::testing
