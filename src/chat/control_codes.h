#pragma once
// Removal of IRC control codes (colours, bold, underline, ...) from a line.
#include <cstddef>

namespace selk {

// In place: drops every byte below 32; after a byte 2 or 3 also the digits of the
// colour numbers that follow ("\x03" "4,12Hello" gives "Hello"). The numbers are read
// as scanf's %i would read them and as many bytes are dropped as each has decimal
// digits. text is NUL-terminated; returns the new length.
size_t removeControlCodes(char* text, size_t length);

}  // namespace selk
