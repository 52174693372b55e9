#pragma once
// Field texts of the prompt dialogs: fields are read into fixed buffers, so a
// longer text is cut, but never inside a UTF-8 character.
#include <cstddef>
#include <string>
#include <string_view>

namespace selk {

// The first maxBytes bytes of text, less the tail of a character that would be cut.
std::string cutUtf8(std::string_view text, size_t maxBytes);

}  // namespace selk
