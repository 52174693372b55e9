#pragma once
// Removal of IRC control codes (colours, bold, underline, ...) from a line.
#include <cstddef>

namespace selk {

// In place: drops every byte below 32, and after a colour byte (3) the colour
// numbers that follow it: one or two digits, then, when a comma and a digit follow,
// one or two digits more ("\x03" "4,12Hello" and "\x03" "04,02Hello" give "Hello").
// Whatever is not a digit stays text: "\x03" " 5" keeps " 5", "\x03" "+5" keeps
// "+5", "\x03" "123" keeps "3". Bold and the other codes take no number, so digits
// after them stay. text is NUL-terminated; returns the new length.
size_t removeControlCodes(char* text, size_t length);

}  // namespace selk
