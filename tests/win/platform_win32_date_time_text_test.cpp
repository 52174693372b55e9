// Dates and times as the program shows them (the session-start line, the times of
// a channel and its topic) follow the user's regional settings. CTest runs this
// under Wine twice: as the prefix stands (English, United States) and under a
// Russian locale (SELK_EXPECT_LOCALE=ru-RU, LC_ALL=ru_RU.UTF-8); the expected texts
// are the ones Windows writes for those regions.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/win32/win32_date_time_text.h"
#include "platform/win32/wide.h"

namespace selk {
namespace {

std::string userLocale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    return GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? narrow(name) : std::string();
}

TEST(Win32DateTimeText, FollowsTheUserRegionalSettings) {
    const std::string locale = userLocale();
    if (const char* expected = std::getenv("SELK_EXPECT_LOCALE")) { ASSERT_EQ(locale, expected); }
    struct Region {
        const char* locale;
        const char* date;
        const char* time;
        const char* morning;
    } regions[] = {
        {"ru-RU", "04.01.2027", "21:34:47", "09:05:00"},
        {"en-US", "1/4/2027", "9:34:47 PM", "9:05:00 AM"},
    };
    const Region* region = nullptr;
    for (const Region& r : regions)
        if (locale == r.locale) region = &r;
    if (!region) GTEST_SKIP() << "no expected texts for the locale " << locale;

    Win32DateTimeText text;
    const CalendarTime evening{2027, 1, 4, 1, 21, 34, 47, 0};
    EXPECT_EQ(text.date(evening), region->date);
    EXPECT_EQ(text.time(evening), region->time);
    EXPECT_EQ(dateAndTime(&text, evening), std::string(region->date) + " " + region->time);
    EXPECT_EQ(text.time(CalendarTime{2027, 1, 4, 1, 9, 5, 0, 0}), region->morning);
}

}  // namespace
}  // namespace selk
