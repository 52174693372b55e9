#pragma once
// Text inside the program is UTF-8. Configuration files written by older versions
// hold their text in the system's ANSI code page (cp1251 on Russian systems); such
// keys and values are recognised because they are not valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace selk {

struct Utf8Check {
    size_t validLength = 0;      // bytes of the longest valid prefix
    bool cutAtEnd = false;       // what follows is only the start of a sequence, at the end
    bool valid(std::string_view text) const { return validLength == text.size(); }
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
Utf8Check checkUtf8(std::string_view text);

// The bytes of a configuration file as the reader takes them. A UTF-8 byte-order
// mark at the start, which editors put there, is left out, so that it does not
// become part of the first key. A file that starts with a UTF-16 byte-order mark
// (an editor's "Unicode" save, either byte order) is converted to UTF-8, a lone
// surrogate becoming U+FFFD; it is not in the program's own format, and writing
// over it would lose what the user wrote in it. Any other file is taken as it
// stands (UTF-8, or the ANSI code page of older versions).
struct ConfigFileText {
    std::string text;
    bool ownFormat = true;
};
ConfigFileText decodeConfigFile(std::string_view bytes);

// A key or value read from the configuration file, made UTF-8: kept when it is
// UTF-8, converted from the ANSI code page otherwise. The result keeps the 1023-byte
// limit of a token and is never cut inside a character. The dots of a key mean the
// same in every ANSI code page, so its path keeps its shape.
void repairFileText(std::string& text);

}  // namespace selk
