#pragma once
// How IRC names (nicks, channels, window names) are told apart.
#include <string>
#include <string_view>

namespace selk {

// Names compare with the IRC case mapping: ASCII letters case-insensitively and
// '{', '|', '}', '~' equal to '[', '\', ']', '^'. Equal lengths are required.
bool ircNamesEqual(std::string_view a, std::string_view b);
// The name with every byte replaced by the one it equals under that mapping: two
// names are equal exactly when their folded forms are.
std::string ircFolded(std::string_view name);

// 1 to 32 bytes; letters and []\^_`{|} anywhere, digits and '-' after the first byte.
bool isValidNick(std::string_view text);

// The name without the mode marks that matching ignores: a leading '~', then '&',
// then '@', then '%', then '+', then '*', then '!', each at most once and in that
// order ('~' and '&' are the owner and admin marks of the servers that have them).
std::string_view withoutMatchPrefixes(std::string_view name);

// The name without one leading '~', '&', '@', '%', '+', '!' or '*', as a nick is stored.
std::string_view withoutModePrefix(std::string_view name);

// One word of a names reply (353): the member's marks, every one of them when the
// server sends all ("@+nick", multi-prefix), the nick, and "user@host" when the
// server sends that too ("nick!user@host", userhost-in-names).
struct NamesWord {
    std::string_view nick, userHost;
    bool op = false;       // '@', or the owner's '~' and the admin's '&', which rank above
    bool halfOp = false;   // '%'
    bool voice = false;    // '+'
};
NamesWord readNamesWord(std::string_view word);

}  // namespace selk
