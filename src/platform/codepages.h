#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace selk {

// The system's code page conversions (MultiByteToWideChar / WideCharToMultiByte on
// Windows, iconv natively). Both stop when the output is full and return the number
// of units stored; neither stores a terminator.
struct CodePages {
    virtual ~CodePages() = default;
    virtual unsigned ansiCodePage() = 0;
    virtual size_t toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) = 0;
    // Characters the code page cannot hold become its default character.
    virtual size_t fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) = 0;
};

}  // namespace selk
