#include "portable_ui/forms/prompt_join.h"

#include <algorithm>

namespace selk {
namespace {

bool allPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x21 && byte <= 0x7F;
    });
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool joinChannelAcceptable(std::string_view field) {
    return !field.empty() && field.size() <= kJoinChannelBytes && allPrintableAscii(field);
}

std::optional<std::string> joinChannelToStore(std::string_view field) {
    if (!allPrintableAscii(field)) return std::nullopt;
    if (!field.empty() && isAsciiLetter(field.front())) return "#" + std::string(field);
    return std::string(field);
}

}  // namespace selk
