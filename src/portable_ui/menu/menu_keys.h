#pragma once
// The keys of an open menu, as the system's menus take them: Down and Up move the
// selection round the entries, Right opens the selected entry's popup (or, with
// none, the next menu of the bar), Left closes a popup opened from an entry (or
// goes to the bar's previous menu), Enter runs the selected entry, Escape closes
// the innermost popup. Every entry has a letter of its label, underlined, that runs
// it: the first letter when no entry before it took that one, else the first letter
// of a later word, else any letter of the label not taken yet.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

enum class MenuKey { other, up, down, left, right, home, end, enter, escape };

enum class MenuMove {
    none,           // the key means nothing here
    select,         // select `index`
    openSubmenu,    // open the popup of `index` and select its first entry
    closeSubmenu,   // close this popup, back to the entry that opened it
    nextInBar,      // open the bar's next menu
    previousInBar,  // open the bar's previous menu
    choose,         // run `index`
    close,          // close this popup (and end the menu with it when it is the outermost)
};

struct MenuKeyAnswer {
    MenuMove move = MenuMove::none;
    int index = -1;
    friend bool operator==(const MenuKeyAnswer&, const MenuKeyAnswer&) = default;
};

// The popup that takes the keys: the innermost open one.
struct MenuKeyPlace {
    int count = 0;
    int selected = -1;                // -1: none
    bool selectedOpensPopup = false;
    bool openedFromPopup = false;     // a popup of an entry of another popup
    bool underBar = false;            // the outermost popup hangs from a menu bar
};

MenuKeyAnswer answerMenuKey(MenuKey key, const MenuKeyPlace& place);

// The position in each label of its letter (UTF-16 units), -1 for a label with no
// letter or digit free.
std::vector<int> menuMnemonics(std::span<const std::u16string> labels);

// A typed character: the one entry with that letter runs (or opens its popup);
// when several share it, the next of them after the selection is selected.
MenuKeyAnswer answerMenuLetter(char16_t typed, std::span<const std::u16string> labels,
                               std::span<const int> mnemonics, const MenuKeyPlace& place);

// The label with '&' before its letter and every other '&' doubled, as the
// system's text drawing underlines it.
std::u16string labelWithMnemonic(std::u16string_view label, int mnemonic);

}  // namespace selk
