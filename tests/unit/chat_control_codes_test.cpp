// Control-code removal: every byte below 32 goes, and after a colour byte (3) the
// one- or two-digit colour numbers that follow it; nothing else is taken for a number.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "chat/control_codes.h"

namespace selk {
namespace {

// The copy taken by value is the buffer that gets edited. removeControlCodes compacts it in place
// and returns the new length, and resize then drops the leftover tail.
std::string stripped(std::string text) {
    text.resize(removeControlCodes(text.data(), text.size()));
    return text;
}

TEST(ControlCodes, RemovalTable) {
    // The literals are split after each escape because a hexadecimal escape takes as many hex
    // digits as follow: "\x034" would be one character, not a colour byte and a 4.
    struct Case {
        const char* description;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text stays", "hello, world 42", "hello, world 42"},
        {"tab and newline", "a\tb\nc\rd", "abcd"},
        {"other codes alone", "\x0f" "plain\x16" "x\x1f" "y\x01", "plainxy"},
        {"colour with two numbers", "\x03" "4,12Hello", "Hello"},
        {"colour with one number", "\x03" "4Hi", "Hi"},
        {"bold takes no number: digits after it stay", "\x02" "12abc", "12abc"},
        {"bold around a number", "\x02" "5\x02" " users", "5 users"},
        {"colour without number", "\x03" "Hi", "Hi"},
        {"trailing colour byte", "abc\x03", "abc"},
        {"numbers at the very end", "x\x03" "4,12", "x"},
        {"comma without second number", "\x03" "5,x", ",x"},
        {"comma at the very end", "\x03" "04,", ","},
        {"comma without a first number stays", "\x03" ",5x", ",5x"},
        {"a blank after a bare colour byte is text", "\x03" "04red\x03" " 5 items", "red 5 items"},
        {"a sign after a colour byte is text", "\x03" "+5 apples", "+5 apples"},
        {"a minus sign too", "\x03" "-4x", "-4x"},
        {"a minus sign before the second number", "\x03" "-4,3x", "-4,3x"},
        {"second number negative", "\x03" "4,-3x", ",-3x"},
        {"three digits: the third is text", "\x03" "123", "3"},
        {"three digits after the comma: the third is text", "\x03" "04,123", "3"},
        {"no hexadecimal: only the 0 is the colour", "\x03" "0x1Fz", "x1Fz"},
        {"0x without hex digit", "\x03" "0xg", "xg"},
        {"no octal: 01 is the colour, 7 is text", "\x03" "017abc", "7abc"},
        {"zero-padded colours go whole", "\x03" "04,01Hi", "Hi"},
        {"08 and 09 go whole", "\x03" "08,09Hi", "Hi"},
        {"zero-padded single colour", "\x03" "09Hi", "Hi"},
        {"zero-padded second number after one digit", "\x03" "4,03Hi", "Hi"},
        {"blanks before a number are text", "\x03" " 7x", " 7x"},
        {"a long number loses only its first two digits", "\x03" "99999999999x", "999999999x"},
        {"Cyrillic after a colour", "\x03" "4Привет", "Привет"},
        {"colour inside a word", "a\x03" "12b\x03" "c", "abc"},
        {"consecutive codes", "\x03\x03" "5x", "x"},
        {"colour, then bold, then digits", "\x03" "4\x02" "42", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(stripped(c.in), c.out);
    }
}

// Whatever a server sends: no byte below 32 survives, and what stays is the line's
// own bytes in their order.
TEST(ControlCodes, RandomLinesKeepAnOrderedPartWithoutControlBytes) {
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(11);
    // The last two bytes form one Cyrillic letter but are drawn separately, so the lines also
    // contain broken UTF-8.
    const char alphabet[] = "\x02\x03\x0f\x16\x1f\t 0123456789,-+xXaZ\xd0\xb6";
    for (int round = 0; round < 20000; ++round) {
        std::string in(random() % 40, '\0');
        // The length runs from 0 to 39, and the minus 1 keeps the literal's terminator out of the
        // draw.
        for (char& c : in) c = alphabet[random() % (sizeof alphabet - 1)];
        std::string out = stripped(in);
        // Each output byte is searched for from just past the previous match. For "a", 2, "b" the
        // matches are at 0 and 2. A byte that was invented, doubled or moved ahead of its place
        // can run the search off the end.
        size_t at = 0;
        for (char c : out) {
            // Where char is signed, 0xd0 is negative and would fail the comparison without the
            // cast.
            ASSERT_GE(static_cast<unsigned char>(c), 32u) << in;
            at = in.find(c, at);
            ASSERT_NE(at, std::string::npos) << in;
            ++at;
        }
    }
}

TEST(ControlCodes, ResultIsTerminatedInPlace) {
    char text[] = "\x03" "4,12ab";
    // Seven bytes go in without the terminator and two come out. The string comparison below needs
    // a new zero at text[2], which held the comma before.
    EXPECT_EQ(removeControlCodes(text, sizeof text - 1), 2u);
    EXPECT_STREQ(text, "ab");
}

}  // namespace
}  // namespace selk
