#pragma once
// The wire character set: which code page a server's lines are in, and lines
// between that code page and UTF-8.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/config_node.h"
#include "text/code_pages.h"

namespace selk {

// Selects the wire code page from a name into options.charset and volatile.charset;
// an empty name changes nothing. Returns the report line (string 16673 with the
// report name) for the caller to print once the window list exists.
std::string selectCharset(ConfigTree& tree, std::string_view name);

// The code page of the wire: volatile.charset, or the ANSI code page when that is 0.
unsigned wireCodePage(const ConfigTree& tree);
// The code page one received line is read in: the wire's, or, while
// options.detectcharset is "yes", the line's own (charset_detection.h), with the
// wire's page, or the ANSI code page when that is UTF-8, for lines that do not tell.
// What the client sends stays in the wire's page.
unsigned receivedLineCodePage(const ConfigTree& tree, std::string_view line);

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
