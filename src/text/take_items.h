#pragma once
// Taking a list or a line apart item by item, word by word.
#include <string_view>

namespace selk {

// The text up to the first separator, taken off the front of text, which keeps what
// follows that separator; all of it when there is none.
inline std::string_view takeUntil(std::string_view& text, char separator) {
    size_t at = text.find(separator);
    std::string_view item = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return item;
}

// The next word of text, taken off its front: the spaces before it are skipped,
// and text keeps what follows the word; empty when only spaces are left.
inline std::string_view takeWord(std::string_view& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    return word;
}

}  // namespace selk
