#pragma once
// Text conversion: UTF-8 inside the program, UTF-16 at the platform's controls,
// the selected code page on the wire.
#include <cstddef>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

// length -1: the input is NUL-terminated and the NUL is converted (and counted) too.
// Stops when the output is full (then nothing terminates it). Returns units/bytes stored.
size_t decodeUtf8(const char* in, ptrdiff_t length, char16_t* out, size_t capacity);
size_t encodeUtf8(const char16_t* in, ptrdiff_t length, char* out, size_t capacity);

// Whole-string forms of the two, for code that is not bound to fixed buffers.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Selects the wire code page from a name ("utf-8", "acp", "1251", ...) into
// options.charset and volatile.charset; an empty name changes nothing. Returns the
// report line (string 16673 with the report name) for the caller to print.
std::string selectCharset(ConfigTree& tree, std::string_view name);

// The code page of the wire: volatile.charset, or the ANSI code page when that is 0.
unsigned wireCodePage(const ConfigTree& tree);
// Conversions between the wire code page and UTF-8 (none for 65001).
std::string wireToUtf8(std::string_view bytes, unsigned codePage);
std::string utf8ToWire(std::string_view utf8, unsigned codePage);

}  // namespace selk
