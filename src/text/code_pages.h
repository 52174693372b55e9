#pragma once
// Code pages by number and by the names the settings and "!charset" use.
#include <string>
#include <string_view>

namespace selk {

// Code page numbers with a name of their own.
inline constexpr unsigned kCodePageShiftJis = 932;
inline constexpr unsigned kCodePageIso2022Jp = 50220;
inline constexpr unsigned kCodePageUtf8 = 65001;

// The code page a character-set name selects: "acp" (the ANSI code page now),
// "shift_jis", "iso-2022-jp", "utf-8" in any letter case, else the name's leading
// decimal number, 0 (the ANSI code page at each conversion) when it has none.
unsigned codePageOfName(std::string_view name);
// How a selection is shown: "shift_jis", "iso-2022-jp", "utf-8" or the number;
// 0 shows the ANSI code page's number.
std::string codePageReportName(unsigned codePage);

}  // namespace selk
