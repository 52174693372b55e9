#pragma once
// The sort order of every list box: operators ('@') first, then '%', '+', '*', '!',
// then names by their letters case-insensitively, digits after letters, and every
// other byte (each byte of a multi-byte UTF-8 character too) last.
#include <array>
#include <string_view>

namespace selk {

// Sort weight of each byte value.
using CollationTable = std::array<unsigned char, 256>;
extern CollationTable nickCollation;

// Fills nickCollation (start-up does this once; the table also starts filled).
void fillNickCollation();

// Below 0 when a sorts before b, 0 when they are equal under the table, above 0
// otherwise. A position past the end of a text has weight 0.
int compareCollated(std::string_view a, std::string_view b);

}  // namespace selk
