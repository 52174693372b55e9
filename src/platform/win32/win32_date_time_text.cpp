#include "platform/win32/win32_date_time_text.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace selk {
namespace {

SYSTEMTIME toSystemTime(const CalendarTime& t) {
    SYSTEMTIME s{};
    s.wYear = static_cast<WORD>(t.year);
    s.wMonth = static_cast<WORD>(t.month);
    s.wDayOfWeek = static_cast<WORD>(t.dayOfWeek);
    s.wDay = static_cast<WORD>(t.day);
    s.wHour = static_cast<WORD>(t.hour);
    s.wMinute = static_cast<WORD>(t.minute);
    s.wSecond = static_cast<WORD>(t.second);
    s.wMilliseconds = static_cast<WORD>(t.milliseconds);
    return s;
}

}  // namespace

std::string Win32DateTimeText::date(const CalendarTime& time) {
    SYSTEMTIME s = toSystemTime(time);
    wchar_t buffer[128];
    int n = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &s, nullptr, buffer, 128, nullptr);
    // The count includes the terminator; 0 means no date could be made.
    return n > 1 ? narrow(std::wstring_view(buffer, static_cast<size_t>(n - 1))) : std::string();
}

std::string Win32DateTimeText::time(const CalendarTime& time) {
    SYSTEMTIME s = toSystemTime(time);
    wchar_t buffer[128];
    int n = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &s, nullptr, buffer, 128);
    return n > 1 ? narrow(std::wstring_view(buffer, static_cast<size_t>(n - 1))) : std::string();
}

}  // namespace selk
