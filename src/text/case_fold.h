#pragma once
// Letter case folded away, one UTF-16 unit at a time, for finding text whatever its
// case: the capital letters of Latin (up to Latin Extended-B, and Latin Extended
// Additional), Greek, Cyrillic with its extensions and Armenian become their small
// letters; the final sigma becomes a sigma and the long s an s. Any other unit is
// itself. Folding keeps the length, so an offset in folded text is the same offset
// in the text.
#include <string>
#include <string_view>

namespace selk {

char16_t foldCase(char16_t unit);

// The text with every unit folded.
std::u16string foldCase(std::u16string_view text);
void foldCaseInPlace(std::u16string& text);

}  // namespace selk
