#include "portable_ui/message_view/address_word.h"

#include <cctype>

namespace selk {
namespace {

bool isBlank(unsigned char c) { return c <= ' '; }

bool beginsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// "name:" at the start where name is a URI scheme (a letter, then letters, digits,
// '+', '-', '.'), unless a digit follows the colon: "example.org:8080" is a host
// with a port, "file:", "javascript:" and "C:\" are schemes.
bool beginsWithScheme(std::string_view word) {
    if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) return false;
    for (size_t i = 1; i < word.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        if (c == ':') return i + 1 >= word.size() || !std::isdigit(static_cast<unsigned char>(word[i + 1]));
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

std::optional<std::string> wordAt(std::string_view text, size_t at) {
    text = text.substr(0, kAddressTextLimit);
    if (at >= text.size() || isBlank(text[at])) return std::nullopt;
    size_t start = at;
    while (start > 0 && !isBlank(text[start - 1])) --start;
    if (start == 0) return std::nullopt;
    size_t end = start;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return std::string(text.substr(start, end - start));
}

std::optional<std::string> addressOfWord(std::string_view word) {
    if (word.empty()) return std::nullopt;
    // Before the '@' test: "https://example.org/@name" is a web address.
    if (beginsNoCase(word, "http://") || beginsNoCase(word, "https://")) return std::string(word);
    const bool mail = word.find('@') != std::string_view::npos;
    if (mail && beginsNoCase(word, "mailto:")) return std::string(word);
    // Any other scheme is not a web or mail address, whatever follows it.
    if (beginsWithScheme(word)) return std::nullopt;
    if (mail) return "mailto:" + std::string(word);
    size_t dot = word.find('.');
    if (dot == std::string_view::npos || word.size() - dot < 3) return std::nullopt;
    return "http://" + std::string(word);
}

}  // namespace selk
