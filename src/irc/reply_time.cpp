#include "irc/reply_time.h"

#include <charconv>
#include <ctime>

namespace selk {

std::string formatReplyTime(std::string_view seconds) {
    long long value = 0;
    size_t start = seconds.find_first_not_of(' ');
    if (start != std::string_view::npos) {
        std::string_view digits = seconds.substr(start);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) value = 0;
    }
    std::time_t when = static_cast<std::time_t>(value);
    const std::tm* local = std::localtime(&when);
    if (!local) return {};
    char text[128];
    size_t length = std::strftime(text, sizeof text, "%x %X", local);
    return std::string(text, length);
}

}  // namespace selk
