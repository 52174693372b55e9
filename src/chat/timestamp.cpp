/*
 * Expands a time pattern into text and caches the result as a UTF-16 prefix. A call with the same
 * second and pattern returns the cached prefix; otherwise the pattern is expanded again and
 * converted.
 */
#include "chat/timestamp.h"

#include "chat/cut_text.h"
#include "text/utf8.h"

namespace selk {
namespace {

// Fills from the right, so 7 in two digits gives "07"; higher digits that do not fit are dropped,
// and a negative value prints as zeros. The buffer allows at most 8 digits.
void appendDigits(std::string& out, int value, int digits) {
    char buffer[8];
    if (value < 0) value = 0;
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<size_t>(digits));
}

}  // namespace

std::string formatTimestamp(const CalendarTime& time, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    // Stops once the text is past the limit; cutText below trims the excess.
    for (size_t i = 0; i < pattern.size() && out.size() <= kTimestampLimit; ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        switch (pattern[i + 1]) {
        case 'H': appendDigits(out, time.hour, 2); break;
        case 'M': appendDigits(out, time.minute, 2); break;
        case 's': appendDigits(out, time.second, 2); break;
        case 'd': appendDigits(out, time.day, 2); break;
        case 'm': appendDigits(out, time.month, 2); break;
        case 'Y': appendDigits(out, time.year, 4); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            // Skips the extra step below, so "%x" comes out as "%x".
            continue;   // the next character is copied as it stands
        }
        ++i;
    }
    return std::string(cutText(out, kTimestampLimit));
}

std::u16string_view TimestampPrefix::get(const CalendarTime& time, std::string_view pattern) {
    // Milliseconds are left out, as no pattern shows them.
    bool same = time.year == time_.year && time.month == time_.month && time.day == time_.day &&
                time.hour == time_.hour && time.minute == time_.minute && time.second == time_.second &&
                pattern == pattern_;
    if (!same) {
        time_ = time;
        pattern_ = pattern;
        prefix_ = utf8ToUtf16(formatTimestamp(time, pattern));
        prefix_ += u' ';
    }
    // The view points into the cached string, so it holds only until a later call rebuilds it.
    return prefix_;
}

}  // namespace selk
