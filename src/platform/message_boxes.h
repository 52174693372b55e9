#pragma once
#include <string_view>

namespace selk {

// Platform message boxes. Texts are UTF-8; style and answer are the Win32 values
// (MB_OK = 0, MB_ICONERROR = 0x10, MB_YESNO = 4; IDOK = 1, IDYES = 6, IDNO = 7).
struct MessageBoxes {
    virtual ~MessageBoxes() = default;
    virtual int show(std::string_view text, std::string_view caption, unsigned style) = 0;
};

}  // namespace selk
