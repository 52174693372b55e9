#pragma once
// The global hot key setting: a letter and a digit that sums the modifiers
// (1 Ctrl, 2 Shift, 4 Alt), "d3" being Ctrl+Shift+D.
#include <string_view>

namespace selk {

struct HotKeyChoice {
    enum Kind { none, invalid, key };
    Kind kind = none;
    char letter = 0;      // 'A' to 'Z', also the letter's virtual key
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// An empty value asks for no hot key; a first character that is no letter is
// invalid. A second character other than 1 to 7 (or none) means Ctrl+Shift.
HotKeyChoice parseHotKey(std::string_view value);

}  // namespace selk
