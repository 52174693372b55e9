#pragma once
// The address a double click in a message view opens: the word under the pointer
// in the text around it, and what the shell is given for it. Only http, https and
// mailto addresses ever come out, whatever a server or a peer wrote.
#include <optional>
#include <string>
#include <string_view>

namespace selk {

// Characters fetched on each side of the one under the pointer.
inline constexpr int kAddressReach = 192;
inline constexpr size_t kAddressTextLimit = 4096;

// The word at byte `at` of text (UTF-8, the fetched range): control bytes count as
// spaces; nothing when the byte there is a space, or when the word runs back to the
// beginning of the text (it may have been cut there).
std::optional<std::string> wordAt(std::string_view text, size_t at);

// The address for a word: a word beginning with http:// or https:// as it is (also
// with an '@' in it), a word with '@' as it is when it begins with "mailto:", else
// with "mailto:" put in front, and "http://" in front of a word whose first dot has
// at least two characters after it. A word beginning with any other scheme
// ("file:", "javascript:", a drive "C:") gives nothing, as does everything else.
std::optional<std::string> addressOfWord(std::string_view word);

}  // namespace selk
