#include "irc/server_time.h"

#include <cstdint>

namespace selk {
namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarTime civilFromSeconds(int64_t seconds, int milliseconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CalendarTime t;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.milliseconds = milliseconds;
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);   // 1970-01-01 was a Thursday (4)
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2));
    return t;
}

int64_t secondsOf(const CalendarTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Exactly `count` decimal digits at `at`.
bool readDigits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<CalendarTime> readServerTime(std::string_view text) {
    // YYYY-MM-DDThh:mm:ss[.sss]Z
    CalendarTime t;
    if (!readDigits(text, 0, 4, t.year) || text.size() < 20 || text[4] != '-' || !readDigits(text, 5, 2, t.month) ||
        text[7] != '-' || !readDigits(text, 8, 2, t.day) || text[10] != 'T' || !readDigits(text, 11, 2, t.hour) ||
        text[13] != ':' || !readDigits(text, 14, 2, t.minute) || text[16] != ':' || !readDigits(text, 17, 2, t.second))
        return std::nullopt;
    size_t at = 19;
    if (text[at] == '.') {
        if (!readDigits(text, at + 1, 3, t.milliseconds)) return std::nullopt;
        at += 4;
    }
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 60)
        return std::nullopt;
    // A leap second is shown as the last second of its minute.
    if (t.second == 60) t.second = 59;
    return civilFromSeconds(secondsOf(t), t.milliseconds);
}

CalendarTime utcToLocal(const CalendarTime& utc, const CalendarTime& localNow, const CalendarTime& utcNow) {
    // The offset is whole minutes: the two clocks are read a moment apart.
    int64_t offset = secondsOf(localNow) - secondsOf(utcNow);
    offset = (offset + (offset >= 0 ? 30 : -30)) / 60 * 60;
    return civilFromSeconds(secondsOf(utc) + offset, utc.milliseconds);
}

}  // namespace selk
