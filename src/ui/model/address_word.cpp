#include "ui/model/address_word.h"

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
    if (word.find('@') != std::string_view::npos) {
        if (beginsNoCase(word, "mailto:")) return std::string(word);
        return "mailto:" + std::string(word);
    }
    if (beginsNoCase(word, "http://") || beginsNoCase(word, "https://")) return std::string(word);
    size_t dot = word.find('.');
    if (dot == std::string_view::npos || word.size() - dot < 3) return std::nullopt;
    return "http://" + std::string(word);
}

}  // namespace selk
