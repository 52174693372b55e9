/*
 * Copies a text unit by unit while remembering which script the next mark would attach to, and
 * writes a carrier before each mark that finds another script there. A text without marks is left
 * as it is, with no copy made.
 */
#include "portable_ui/message_view/stray_marks.h"

#include <algorithm>
#include <span>

namespace selk {
namespace {

enum class Script { other, arabic, hebrew };

struct Range {
    char16_t first, last;
};

constexpr Range kHebrewMarks[] = {
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0xFB1E, 0xFB1E},
};
constexpr Range kArabicMarks[] = {
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0898, 0x089F}, {0x08CA, 0x08E1}, {0x08E3, 0x08FF},
};

bool within(std::span<const Range> ranges, char16_t c) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

Script scriptOf(char16_t c) {
    // These ranges must cover every range in the two mark tables: the carrier is chosen by script,
    // and anything not Arabic gets the Hebrew one.
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return Script::hebrew;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Script::arabic;
    return Script::other;
}

// Digits take a run of their own even amid Arabic letters.
bool isDigit(char16_t c) { return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9); }

}  // namespace

bool isArabicOrHebrewMark(char16_t c) { return within(kHebrewMarks, c) || within(kArabicMarks, c); }

void anchorStrayMarks(std::u16string& text) {
    if (std::none_of(text.begin(), text.end(), isArabicOrHebrewMark)) return;
    std::u16string out;
    out.reserve(text.size() + 8);
    // The script of the letter the next mark would sit on; a mark on a mark keeps it.
    Script base = Script::other;
    for (char16_t c : text) {
        const Script script = scriptOf(c);
        if (isArabicOrHebrewMark(c)) {
            // For a Latin letter followed by two Arabic marks, only the first gets a tatweel; base
            // is Arabic by the time the second comes.
            if (base != script) out += script == Script::arabic ? kArabicCarrier : kHebrewCarrier;
            base = script;
        } else {
            // scriptOf calls these digits Arabic, so without the exception a mark after one would
            // get no carrier.
            base = isDigit(c) ? Script::other : script;
        }
        out += c;
    }
    text = std::move(out);
}

}  // namespace selk
