#pragma once
// Which code page one received line is in. On Russian networks one person writes
// UTF-8, another cp1251 and a third KOI8-R in the same channel; each line is read in
// its own page:
// - a line of ASCII only keeps the fallback page (every page reads it alike);
// - a line that is valid UTF-8 and holds a sequence of two bytes or more is UTF-8;
// - any other line is scored as cp1251, KOI8-R, cp866 and ISO-8859-5 by how its
//   letters follow one another in Russian text (charset_letters.h). The best page is
//   taken when it reads as Russian at all and scores clearly better than the
//   fallback (when that is one of the four) or than the runner-up (when not);
//   otherwise, and for lines with fewer than three Russian letters in every reading,
//   the fallback page stays.
#include <cstdint>
#include <string_view>

namespace selk {

inline constexpr unsigned kCodePageKoi8R = 20866;
inline constexpr unsigned kCodePageCp866 = 866;
inline constexpr unsigned kCodePageIso88595 = 28595;
inline constexpr unsigned kCodePageCp1251 = 1251;

// Valid UTF-8 (no overlong forms, surrogates or code points above U+10FFFF) with at
// least one multi-byte sequence.
bool isMultibyteUtf8(std::string_view bytes);

// How one reading of a line scored: the sum over the neighbour pairs that touch a
// byte above 0x7F, the part of it from pairs with a Russian letter, how many such
// pairs there were, and how many bytes read as Russian letters. page indexes
// letters::kPageNumbers. Only the first kDetectionHighBytes bytes above 0x7F are
// read: a longer line has long been decided.
struct PageReading {
    int32_t score = 0;
    int32_t letterScore = 0;
    int32_t letterPairs = 0;
    int32_t letters = 0;
};
inline constexpr size_t kDetectionHighBytes = 128;
PageReading readLine(std::string_view bytes, int page);

// The page to convert the line with: 65001, one of the four, or fallback (the
// selected page, or the ANSI code page when UTF-8 is selected).
unsigned detectLineCodePage(std::string_view bytes, unsigned fallback);

}  // namespace selk
