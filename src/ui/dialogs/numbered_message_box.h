#pragma once
// A platform message box whose text and caption may each be given as a string-table
// number instead of a text (the update and server-list dialogs use both forms).
#include <windows.h>

#include <string_view>
#include <variant>

namespace selk {

// UTF-8 text, or the number of a string-table text.
using BoxText = std::variant<std::string_view, int>;

inline constexpr size_t kBoxTextLimit = 1023;   // bytes of a string-table text

// The platform's answer (IDOK, IDYES, ...), 0 when the box could not be shown.
int messageBox(HWND owner, BoxText text, BoxText caption, UINT style);

}  // namespace selk
