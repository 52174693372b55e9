#pragma once
// UTF-8 inside the program, UTF-16 at the platform's controls.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace selk {

// The program's own UTF-8 <-> UTF-16 conversions. Invalid UTF-8 never fails: a cut
// sequence becomes '?', a stray byte its Latin-1 code unit, a four-byte form beyond
// U+10FFFF '?'; overlong forms are accepted. Characters beyond the Basic
// Multilingual Plane (emoji, some CJK) are kept: a four-byte sequence becomes a
// surrogate pair, and a pair encodes as the four bytes it came from. A pair is
// stored whole or not at all; a lone surrogate half is encoded on its own (three
// bytes), as it decodes back.
//
// length counts sequences (decode) or code units (encode), not bytes; -1 means the
// input is NUL-terminated and the NUL is converted (and counted) too. Conversion
// stops when the output is full; nothing then terminates it. Returns units/bytes
// stored. A counted decode trusts the count: with byte data use the span form.
size_t decodeUtf8(const char* in, ptrdiff_t length, char16_t* out, size_t capacity);
size_t encodeUtf8(const char16_t* in, ptrdiff_t length, char* out, size_t capacity);

// The same decoder over exactly the given bytes (a sequence cut by the end is '?');
// *consumed, when given, gets the number of bytes read.
size_t decodeUtf8(std::string_view bytes, std::span<char16_t> out, size_t* consumed = nullptr);
// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), as other
// programs write it: the bytes of the longest valid start of the text, and whether
// what follows is only the start of a sequence that the end of the text cut.
struct StrictUtf8 {
    size_t validLength = 0;
    bool cutAtEnd = false;
};
StrictUtf8 checkStrictUtf8(std::string_view bytes);

// Whole-string forms, for code that is not bound to fixed buffers.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace selk
