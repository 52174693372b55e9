#pragma once
// Narrow text <-> UTF-16 at the edge of the Win32 API. Narrow text is UTF-8 unless
// another code page is named (CP_ACP: the ANSI code page of the system, which
// carries what it can of the text and puts its default character for the rest).
#include <windows.h>

#include <string>
#include <string_view>

namespace selk {

inline std::wstring widen(std::string_view text, UINT codePage = CP_UTF8) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(n, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

inline std::string narrow(std::wstring_view wide, UINT codePage = CP_UTF8) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(n, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

}  // namespace selk
