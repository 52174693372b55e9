#pragma once
#include <cstddef>
#include <string_view>

namespace selk {

// The text cut to at most limit bytes, never inside a UTF-8 character.
std::string_view cutText(std::string_view text, size_t limit);

}  // namespace selk
