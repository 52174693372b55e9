#include "irc/reply_time.h"

#include <charconv>
#include <ctime>
#include <optional>

#include "config/config_file_encoding.h"

namespace selk {
namespace {

constexpr size_t kTimeTextLimit = 127;

// Digits only, and within the range of the system's time.
std::optional<std::time_t> secondsOf(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    auto when = static_cast<std::time_t>(value);
    if (static_cast<long long>(when) != value) return std::nullopt;
    return when;
}

}  // namespace

std::string formatReplyTime(std::string_view seconds) {
    std::optional<std::time_t> when = secondsOf(seconds);
    if (!when) return std::string(seconds);
    const std::tm* local = std::localtime(&*when);
    if (!local) return std::string(seconds);
    char text[kTimeTextLimit + 1];
    size_t length = std::strftime(text, sizeof text, "%x %X", local);
    std::string_view shown(text, length);
    // A locale's text that is not UTF-8 would show as garbage.
    if (length == 0 || !checkUtf8(shown).valid(shown)) return std::string(seconds);
    return std::string(shown);
}

}  // namespace selk
