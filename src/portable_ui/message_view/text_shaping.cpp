#include "portable_ui/message_view/text_shaping.h"

#include <algorithm>
#include <iterator>

namespace selk {
namespace {

struct Range {
    char16_t first, last;
};

// In order. Everything below U+0300 is laid out from advances.
constexpr Range kShaped[] = {
    {0x0300, 0x036F},   // combining diacritical marks
    {0x0483, 0x0489},   // Cyrillic combining marks
    {0x0590, 0x08FF},   // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
    {0x0900, 0x0DFF},   // Devanagari to Sinhala
    {0x0E00, 0x0FFF},   // Thai, Lao, Tibetan
    {0x1000, 0x109F},   // Myanmar
    {0x1100, 0x11FF},   // Hangul jamo, which combine into syllables
    {0x1700, 0x18AF},   // Philippine scripts, Khmer, Mongolian
    {0x1900, 0x1CFF},   // Limbu to Sundanese and the Vedic marks
    {0x1DC0, 0x1DFF},   // combining marks supplement
    {0x200C, 0x200F},   // joiners and direction marks
    {0x202A, 0x202E},   // direction embeddings and overrides
    {0x2066, 0x2069},   // direction isolates
    {0x20D0, 0x20FF},   // combining marks for symbols
    {0xA800, 0xABFF},   // Syloti Nagri to Meetei Mayek
    {0xD800, 0xDFFF},   // surrogate pairs
    {0xFB1D, 0xFDFF},   // Hebrew and Arabic presentation forms
    {0xFE00, 0xFE0F},   // variation selectors
    {0xFE20, 0xFE2F},   // combining half marks
    {0xFE70, 0xFEFE},   // Arabic presentation forms
};

constexpr Range kContinuing[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200D, 0x200D},
    {0x20D0, 0x20FF}, {0xDC00, 0xDFFF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

constexpr Range kIdeographic[] = {
    {0x2E80, 0x2FDF},   // radicals
    {0x3040, 0x30FF},   // kana
    {0x3100, 0x312F},   // bopomofo
    {0x3130, 0x318F},   // Hangul compatibility jamo
    {0x31F0, 0x31FF},   // kana extensions
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xAC00, 0xD7AF},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
};

template <size_t N>
bool inRanges(const Range (&ranges)[N], char16_t c) {
    const Range* r = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                      [](const Range& range, char16_t unit) { return range.last < unit; });
    return r != std::end(ranges) && r->first <= c;
}

// The signs of the nine Indic blocks (U+0900-U+0D7F), which share one layout:
// the marks above and after a letter, the nukta, the dependent vowels and the virama.
bool isIndicSign(char16_t c) {
    if (c < 0x0900 || c > 0x0D7F) return false;
    unsigned at = c & 0x7F;
    return at <= 0x03 || at == 0x3C || (at >= 0x3E && at <= 0x4D) || (at >= 0x51 && at <= 0x57) ||
           at == 0x62 || at == 0x63;
}

// Latin, Greek and Cyrillic letters, which make most of what is shown, answer at once.
bool plainLetter(char16_t c) { return c < 0x0300 || (c >= 0x0370 && c < 0x0483) || (c >= 0x048A && c < 0x0590); }

}  // namespace

bool needsShaping(char16_t c) { return !plainLetter(c) && inRanges(kShaped, c); }

bool needsShaping(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return !plainLetter(c) && inRanges(kShaped, c); });
}

bool continuesCharacter(char16_t c) { return !plainLetter(c) && (inRanges(kContinuing, c) || isIndicSign(c)); }

bool breaksAroundIt(char16_t c) { return c >= 0x2E80 && inRanges(kIdeographic, c); }

}  // namespace selk
