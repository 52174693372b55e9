#pragma once
// Rows of a shown line at a width: broken at words, as text in a window is.
//
// A row ends at the last space that fits; the spaces stay on the row they end and
// may pass its right edge. A word wider than the width is broken between characters
// (never in front of a unit that continues a character). Ideographs and kana may
// break before and after each of them. A row holds at least one character, so a
// width smaller than any character gives a row each.
//
//   "hello wide world" at the width of 11 characters: "hello wide " | "world"
#include <cstdint>
#include <vector>

#include "portable_ui/message_view/message_view_line.h"
#include "portable_ui/message_view/text_advances.h"

namespace selk {

// The offsets where the rows after the first start; none for a line of one row.
// The bold spans are measured in the bold face.
void wrapLine(const ViewLine& line, int width, AdvanceTable& advances, std::vector<uint16_t>& rowStarts);

}  // namespace selk
