#pragma once
// The string table: every user-interface text of the program, by number, as UTF-8.
// Code names the numbers text::kJoins and so on (text/string_names.h, generated
// at build time from the names in res/strings.txt).
#include <cstddef>
#include <cstdint>
#include <string>

namespace selk {

// Stores at most capacity - 1 bytes and a NUL (never cutting a character) and
// returns the bytes stored before the NUL; the empty text when the string is missing.
size_t loadString(int number, char* out, size_t capacity);
// The whole text, or its first maxBytes bytes (cut after a whole character).
std::string loadString(int number, size_t maxBytes = SIZE_MAX);

}  // namespace selk
