/*
 * Turns a stored hot key text into a letter and three modifier flags, reading at most its first
 * two characters and ignoring the rest.
 */
#include "portable_ui/input/hot_key_setting.h"

namespace selk {

namespace {
constexpr int kControl = 1, kShift = 2, kAlt = 4;
constexpr int kDefaultModifiers = kControl | kShift;
}  // namespace

HotKeyChoice parseHotKey(std::string_view value) {
    HotKeyChoice choice;
    if (value.empty()) return choice;
    char letter = value[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') {
        choice.kind = HotKeyChoice::invalid;
        return choice;
    }
    int modifiers = kDefaultModifiers;
    // '5' is 1 + 4, so "d5" gives Ctrl+Alt+D, while "d", "d0" and "d9" keep the default sum 3.
    if (value.size() > 1 && value[1] >= '1' && value[1] <= '7') modifiers = value[1] - '0';
    choice.kind = HotKeyChoice::key;
    choice.letter = letter;
    choice.control = (modifiers & kControl) != 0;
    choice.shift = (modifiers & kShift) != 0;
    choice.alt = (modifiers & kAlt) != 0;
    return choice;
}

}  // namespace selk
