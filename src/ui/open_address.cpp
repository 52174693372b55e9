#include "ui/open_address.h"

#include <shellapi.h>

#include <cctype>

#include "platform/win32/wide.h"

namespace selk {
namespace {

bool beginsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string shellSafeAddress(std::string_view address) {
    std::string safe;
    safe.reserve(address.size());
    for (char c : address) {
        if (c == '"') safe += "%22";
        else safe += c;
    }
    return safe;
}

bool isOpenableAddress(std::string_view address) {
    return beginsNoCase(address, "http://") || beginsNoCase(address, "https://") ||
           beginsNoCase(address, "mailto:");
}

bool openAddress(HWND owner, std::string_view address, int showCommand) {
    if (!isOpenableAddress(address)) return false;
    // A control character could end the address early in the shell's parsing.
    for (char c : address)
        if (static_cast<unsigned char>(c) < ' ') return false;
    std::wstring wide = widen(shellSafeAddress(address));
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(owner, nullptr, wide.c_str(), nullptr, nullptr, showCommand));
    return result > 32;
}

}  // namespace selk
