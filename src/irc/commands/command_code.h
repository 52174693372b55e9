#pragma once
// Four-letter command codes: the letters read as a 32-bit number, the first
// letter in the most significant byte ("FICO" is 0x4649434F).
#include <array>
#include <cstdint>
#include <string_view>

namespace selk {

using CommandCode = uint32_t;

// The first four bytes of the text, big-endian; missing bytes count as 0.
constexpr CommandCode packCode(std::string_view text) {
    CommandCode code = 0;
    for (size_t i = 0; i < 4; ++i)
        code = code << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return code;
}

// The four letters and a terminating zero.
std::array<char, 5> codeLetters(CommandCode code);
// The letters in one shared buffer, which the next call overwrites: copy at once.
const char* unpackCode(CommandCode code);

}  // namespace selk
