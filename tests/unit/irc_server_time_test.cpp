// The time tag's text read as UTC and shown in the local zone.
#include <gtest/gtest.h>

#include "irc/server_time.h"

namespace selk {
namespace {

std::vector<int> fields(const CalendarTime& t) {
    return {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
}

TEST(ServerTime, TheTagsTextIsReadOrRefusedWhole) {
    struct Case {
        const char* text;
        std::vector<int> utc;   // empty: refused
    };
    const Case cases[] = {
        {"2011-10-19T16:40:51.620Z", {2011, 10, 19, 3, 16, 40, 51, 620}},
        {"2027-01-04T23:59:09Z", {2027, 1, 4, 1, 23, 59, 9, 0}},
        {"2024-02-29T00:00:00.000Z", {2024, 2, 29, 4, 0, 0, 0, 0}},
        {"1970-01-01T00:00:00.000Z", {1970, 1, 1, 4, 0, 0, 0, 0}},
        {"2016-12-31T23:59:60.000Z", {2016, 12, 31, 6, 23, 59, 59, 0}},   // a leap second
        {"2023-02-29T00:00:00.000Z", {}},
        {"2027-13-01T00:00:00.000Z", {}},
        {"2027-01-04T24:00:00.000Z", {}},
        {"2027-01-04T12:00:00.000", {}},
        {"2027-01-04T12:00:00.00Z", {}},
        {"2027-01-04 12:00:00.000Z", {}},
        {"2027-01-04T12:00:00.000Z ", {}},
        {"1325376000", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<CalendarTime> t = readServerTime(c.text);
        EXPECT_EQ(t ? fields(*t) : std::vector<int>(), c.utc);
    }
}

TEST(ServerTime, TheLocalZoneIsTheClocksOffsetAcrossDaysAndYears) {
    // Local three hours ahead, read a few milliseconds after UTC.
    CalendarTime localNow{2026, 12, 22, 2, 12, 34, 56, 7};
    CalendarTime utcNow{2026, 12, 22, 2, 9, 34, 55, 990};
    CalendarTime said = *readServerTime("2026-12-31T22:30:00.250Z");
    EXPECT_EQ(fields(utcToLocal(said, localNow, utcNow)), (std::vector<int>{2027, 1, 1, 5, 1, 30, 0, 250}));
    // Behind UTC: back over a day.
    CalendarTime westLocal{2026, 12, 22, 2, 4, 4, 0, 0};
    CalendarTime westUtc{2026, 12, 22, 2, 9, 34, 0, 0};
    EXPECT_EQ(fields(utcToLocal(*readServerTime("2026-03-01T02:00:00Z"), westLocal, westUtc)),
              (std::vector<int>{2026, 2, 28, 6, 20, 30, 0, 0}));
}

}  // namespace
}  // namespace selk
