// Formatting of the program's texts and of timestamps.
#include <gtest/gtest.h>

#include <cstdio>

#include "chat/format_text.h"
#include "chat/timestamp.h"

namespace selk {
namespace {

// The C library's own output is the reference, so the two format strings and argument lists must
// stay identical. 4000000000u does not fit a signed int and so shows whether %u keeps the value
// unsigned.
TEST(FormatText, AgreesWithPrintfForTheDirectivesTheProgramUses) {
    char expected[256];
    std::snprintf(expected, sizeof expected, "(error #%03i) %s %d %u %x %X %o %c %0.2f %5s|%-5s| %% %.3s %04i",
                  7, "text", -12, 4000000000u, 255, 255, 8, 'A', 3.14159, "ab", "cd", "abcdef", 42);
    EXPECT_EQ(formatString("(error #%03i) %s %d %u %x %X %o %c %0.2f %5s|%-5s| %% %.3s %04i", 7, "text",
                           -12, 4000000000u, 255, 255, 8, 'A', 3.14159, "ab", "cd", "abcdef", 42),
              expected);
}

// The argument's own type decides how it prints: 12 under %s gives its digits. A missing argument
// gives nothing for %s and %c but 0 for %i, and an unknown directive is copied as it stands.
TEST(FormatText, MismatchedAndMissingArgumentsAreSafe) {
    EXPECT_EQ(formatString("%s and %i", 12, "word"), "12 and word");
    EXPECT_EQ(formatString("%s|%i|%c|end"), "|0||end");
    EXPECT_EQ(formatString("%s", static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(formatString("100%"), "100%");
    EXPECT_EQ(formatString("%q %y", 1), "%q %y");
    EXPECT_EQ(formatString("%ld %lli %hi", 5, 6, 7), "5 6 7");
}

TEST(FormatText, OutputIsCutToTheBuffer) {
    char out[8];
    // Seven characters and the terminator fill the eight bytes, and the count returned leaves the
    // terminator out.
    EXPECT_EQ(formatText(out, "%s", std::initializer_list<FormatArg>{FormatArg("0123456789")}), 7u);
    EXPECT_STREQ(out, "0123456");
    EXPECT_EQ(formatString("%s", std::string(5000, 'x')).size(), 4095u);
}

TEST(FormatTimestamp, DirectivesTable) {
    // Day 4, month 3, hour 9, minute 5 and second 7 all differ, so a swapped field shows up in the
    // table.
    CalendarTime t{2026, 3, 4, 3, 9, 5, 7, 0};
    struct Case {
        const char* pattern;
        const char* out;
    } cases[] = {
        {"[%H:%M]", "[09:05]"},
        {"%H:%M:%s", "09:05:07"},
        {"%d.%m.%Y", "04.03.2026"},
        {"%%", "%"},
        {"%q", "%q"},
        {"end %", "end %"},
        {"%%H", "%H"},
        {"no directives", "no directives"},
        {"", ""},
        {"%S %y", "%S %y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatTimestamp(t, c.pattern), c.out);
    }
    // A year below 1000 is padded to four digits.
    EXPECT_EQ(formatTimestamp({987, 1, 1, 0, 0, 0, 0, 0}, "%Y"), "0987");
}

TEST(FormatTimestamp, ResultIsAtMost127BytesAndWholeCharacters) {
    CalendarTime t{2026, 3, 4, 3, 9, 5, 7, 0};
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "%Y";
    // Forty years make 160 bytes, cut at 127.
    EXPECT_EQ(formatTimestamp(t, pattern).size(), 127u);
    std::string cyrillic;
    for (int i = 0; i < 80; ++i) cyrillic += "ж";
    // Each letter takes two bytes, so byte 127 would be half a letter; 63 whole ones make 126.
    EXPECT_EQ(formatTimestamp(t, cyrillic).size(), 126u);
}

}  // namespace
}  // namespace selk
