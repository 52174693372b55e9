#pragma once
// Numbers stored as text in the configuration. Out-of-range numbers stop at the
// limits of int instead of wrapping.
#include <string_view>

namespace selk {

// Leading blanks, an optional sign, decimal digits up to the first non-digit; 0 when none.
int readDecimal(std::string_view text);

// As "%i" reads: leading blanks, an optional sign, then hexadecimal after "0x",
// octal after a leading "0", decimal otherwise; 0 when unreadable.
int readCInteger(std::string_view text);

}  // namespace selk
