#include "update/version_file.h"

#include "text/ascii_case.h"

namespace selk {
namespace {

constexpr std::string_view kPrefix = "version=";
// Nine digits fit an int; a longer number is no version of ours.
constexpr size_t kMaxDigits = 9;

// Reads decimal digits at text[at...]; none when there are none or too many.
std::optional<int> readNumber(std::string_view text, size_t& at) {
    size_t start = at;
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (at - start == kMaxDigits) return std::nullopt;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ProgramVersion> readVersionFile(std::string_view text) {
    if (text.size() < kPrefix.size() || !equalsNoCase(text.substr(0, kPrefix.size()), kPrefix))
        return std::nullopt;
    size_t at = kPrefix.size();
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        std::optional<int> number = readNumber(text, at);
        if (!number) return std::nullopt;
        parts[i] = *number;
    }
    return ProgramVersion{parts[0], parts[1], parts[2]};
}

bool announcesNewer(std::string_view text, const ProgramVersion& current) {
    std::optional<ProgramVersion> announced = readVersionFile(text);
    return announced && isNewerVersion(*announced, current);
}

}  // namespace selk
