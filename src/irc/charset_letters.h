#pragma once
// The letter tables of the code page detection, generated at build time from Russian
// text by tools/gen_letter_table.py (see there for how they are counted).
#include <cstdint>

namespace selk::letters {

// Classes 0..32 are the Russian letters (a to ya, then yo), whatever their case.
inline constexpr int kRussianLetters = 33;
inline constexpr int kOtherCyrillic = 33;   // a Cyrillic letter no Russian word has
inline constexpr int kLatin = 34;
inline constexpr int kGap = 35;             // ASCII that is no letter
inline constexpr int kSymbol = 36;          // box drawing, controls, signs
inline constexpr int kTypographic = 37;     // guillemets, dashes, no-break space
inline constexpr int kClasses = 38;

// A state is a class and a case: class * 3 + case.
inline constexpr int kNoCase = 0, kLower = 1, kUpper = 2;
inline constexpr int kStates = kClasses * 3;
constexpr int classOf(int state) { return state / 3; }
constexpr int caseOf(int state) { return state % 3; }
inline constexpr uint8_t kGapState = kGap * 3 + kNoCase;

inline constexpr int kScoreScale = 8;       // scores are eighths of a bit

// The pages in the order of kByteStates' columns: 1251, 20866 (KOI8-R), 866, 28595
// (ISO-8859-5).
inline constexpr int kPageCount = 4;
extern const unsigned kPageNumbers[kPageCount];

// Each byte's state in each page.
extern const uint8_t kByteStates[256][kPageCount];
// log2 of how likely state b follows state a in Russian text, in eighths of a bit.
extern const int16_t kStateScore[kStates][kStates];

}  // namespace selk::letters
