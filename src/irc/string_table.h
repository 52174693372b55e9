#pragma once
// The string table: every user-interface text of the program, by number, as UTF-8.
#include <cstddef>
#include <string>

namespace selk {

// Stores at most capacity - 1 bytes and a NUL; the empty text when the string is missing.
size_t loadString(int number, char* out, size_t capacity);
std::string loadString(int number);

}  // namespace selk
