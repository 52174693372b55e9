#pragma once
// Text conversion: UTF-8 inside the program, UTF-16 at the platform's controls,
// the selected code page on the wire.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

// The program's own UTF-8 <-> UTF-16 conversions. Invalid UTF-8 never fails: a cut
// sequence becomes '?', a stray byte its Latin-1 code unit, a code point above
// U+FFFF nothing; overlong forms are accepted. Only the Basic Multilingual Plane
// exists: surrogate halves are encoded one by one, never paired.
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
// Whole-string forms, for code that is not bound to fixed buffers.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Code page numbers with a name of their own.
inline constexpr unsigned kCodePageShiftJis = 932;
inline constexpr unsigned kCodePageIso2022Jp = 50220;
inline constexpr unsigned kCodePageUtf8 = 65001;

// The code page a character-set name selects: "acp" (the ANSI code page now),
// "shift_jis", "iso-2022-jp", "utf-8" in any letter case, else the name's leading
// decimal number, 0 (the ANSI code page at each conversion) when it has none.
unsigned codePageOfName(std::string_view name);
// How a selection is shown: "shift_jis", "iso-2022-jp", "utf-8" or the number;
// 0 shows the ANSI code page's number.
std::string codePageReportName(unsigned codePage);

// Selects the wire code page from a name into options.charset and volatile.charset;
// an empty name changes nothing. Returns the report line (string 16673 with the
// report name) for the caller to print once the window list exists.
std::string selectCharset(ConfigTree& tree, std::string_view name);

// The code page of the wire: volatile.charset, or the ANSI code page when that is 0.
unsigned wireCodePage(const ConfigTree& tree);

// One received line into UTF-8 (none for 65001): stores what fits in out without
// cutting a character (no terminator) and returns the bytes stored. The line is
// taken up to kReceiveUnits code units, the size of the receive line buffer.
inline constexpr size_t kReceiveUnits = 4096;
size_t wireToUtf8(std::string_view bytes, unsigned codePage, std::span<char> out);
// One line to send, UTF-8 into the code page (none for 65001). Characters the code
// page cannot hold become its default character. Empty when the converted line does
// not fit out whole: a cut line would lose its CR LF, so it must not be sent.
inline constexpr size_t kSendUnits = 1024;
std::optional<size_t> utf8ToWire(std::string_view utf8, unsigned codePage, std::span<char> out);

// Whole-string forms of the two (no buffer limit beyond the line sizes above).
std::string wireToUtf8(std::string_view bytes, unsigned codePage);
std::string utf8ToWire(std::string_view utf8, unsigned codePage);

}  // namespace selk
