#pragma once
// Which text the message view can lay out from a table of advances, and which the
// system's shaper must lay out: right-to-left scripts, combining marks, the scripts
// whose letters join or reorder (Indic, Thai, Tibetan, ...), surrogate pairs and the
// invisible joiners and direction marks. A line of Latin and Cyrillic letters, digits
// and punctuation never needs the shaper, and is told so after one comparison a unit.
#include <string_view>

namespace selk {

bool needsShaping(char16_t unit);
bool needsShaping(std::u16string_view text);

// A unit that belongs to the character before it: a combining mark, the second half
// of a surrogate pair, a joiner, a variation selector. No row starts and no caret
// stops in front of one.
bool continuesCharacter(char16_t unit);

// An ideograph or a syllable of a script written without spaces (CJK, kana,
// Hangul): a row may break before and after it.
bool breaksAroundIt(char16_t unit);

}  // namespace selk
