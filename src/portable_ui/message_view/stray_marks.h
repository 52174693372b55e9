#pragma once
// Text for the rich-text controls. Wine's shaping reads before the start of a run
// of Arabic or Hebrew text that begins with a combining mark, and the control
// that draws it crashes the program: a server line with such a mark after a Latin
// letter, a digit or a space is enough. Each stray mark gets its script's carrier
// letter in front, as an isolated mark is written by hand: the Arabic tatweel, the
// Hebrew geresh. Marks on a letter of their script are left as they are.
#include <string>

namespace selk {

inline constexpr char16_t kArabicCarrier = u'\u0640';   // tatweel
inline constexpr char16_t kHebrewCarrier = u'\u05F3';   // geresh

// A combining mark of Arabic or Hebrew script, the only ones that need a carrier.
bool isArabicOrHebrewMark(char16_t c);

// Puts the carriers in; the start of the text counts as no letter, since each
// piece of a different colour is a run of its own.
void anchorStrayMarks(std::u16string& text);

}  // namespace selk
