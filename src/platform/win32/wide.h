#pragma once
// Text at the edge of the Win32 API: UTF-8, or CP_ACP for the controls that run
// on the ANSI API, to UTF-16 and back, with the system's default conversion (no
// flags: best-fit and default characters for what the code page lacks).
#include <windows.h>

#include <string>
#include <string_view>

namespace selk {

inline std::wstring widen(std::string_view text, UINT codePage = CP_UTF8) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

inline std::string narrow(std::wstring_view wide, UINT codePage = CP_UTF8) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

}  // namespace selk
