#pragma once
// Texts compared without letter case as the user reads them: the Latin and the
// Cyrillic letters fold, so "Африка" and "африка" name the same group.
#include <string_view>

namespace selk {

bool equalsIgnoringLetterCase(std::string_view a, std::string_view b);

}  // namespace selk
