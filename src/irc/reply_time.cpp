#include "irc/reply_time.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>

#include "config/config_file_encoding.h"

namespace selk {
namespace {

constexpr int kLastYear = 30827;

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

std::string formatReplyTime(std::string_view seconds, DateTimeText* text) {
    std::optional<std::time_t> when = secondsOf(seconds);
    if (!when) return std::string(seconds);
    const std::tm* local = std::localtime(&*when);
    // The system's calendar ends in the year 30827; a later one is no date it shows.
    if (!local || local->tm_year + 1900 > kLastYear) return std::string(seconds);
    CalendarTime time;
    time.year = local->tm_year + 1900;
    time.month = local->tm_mon + 1;
    time.day = local->tm_mday;
    time.dayOfWeek = local->tm_wday;
    time.hour = local->tm_hour;
    time.minute = local->tm_min;
    time.second = std::min(local->tm_sec, 59);
    std::string shown = dateAndTime(text, time);
    if (shown.empty() || !checkUtf8(shown).valid(shown)) return std::string(seconds);
    return shown;
}

}  // namespace selk
