#include "chat/irc_names.h"

#include <array>

namespace selk {
namespace {

// Each byte mapped to the one it equals under the IRC case mapping.
constexpr std::array<unsigned char, 256> makeFold() {
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c) fold[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) fold[c] = static_cast<unsigned char>(c - 'A' + 'a');
    fold['{'] = '[';
    fold['|'] = '\\';
    fold['}'] = ']';
    fold['~'] = '^';
    return fold;
}
constexpr auto kFold = makeFold();

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNickSpecial(char c) {
    switch (c) {
    case '[': case '\\': case ']': case '^': case '_': case '`': case '{': case '|': case '}':
        return true;
    default:
        return false;
    }
}

}  // namespace

bool ircNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

std::string ircFolded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    return folded;
}

bool isValidNick(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isLetter(c) || isNickSpecial(c)) continue;
        if (i > 0 && (isDigit(c) || c == '-')) continue;
        return false;
    }
    return true;
}

std::string_view withoutMatchPrefixes(std::string_view name) {
    for (char mark : {'~', '&', '@', '%', '+', '*', '!'}) {
        if (!name.empty() && name.front() == mark) name.remove_prefix(1);
    }
    return name;
}

std::string_view withoutModePrefix(std::string_view name) {
    if (!name.empty()) {
        switch (name.front()) {
        case '~': case '&': case '@': case '%': case '+': case '!': case '*':
            name.remove_prefix(1);
            break;
        default:
            break;
        }
    }
    return name;
}

NamesWord readNamesWord(std::string_view word) {
    NamesWord w;
    for (; !word.empty(); word.remove_prefix(1)) {
        char mark = word.front();
        if (mark == '@' || mark == '~' || mark == '&') w.op = true;
        else if (mark == '%') w.halfOp = true;
        else if (mark == '+') w.voice = true;
        else break;
    }
    // A nick has no '!': one after its first byte begins the user and host.
    size_t bang = word.find('!', 1);
    w.nick = word.substr(0, bang);
    if (bang != std::string_view::npos) w.userHost = word.substr(bang + 1);
    return w;
}

}  // namespace selk
