#include "ui/dialogs/update_version_check.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/win32/wide.h"

namespace selk {
namespace {

std::wstring ownFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) return path.substr(0, n);
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::optional<FileVersion> readFileVersion(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;

    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    if (fixed->dwSignature != 0xFEEF04BD) return std::nullopt;
    FileVersion file;
    file.version = {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                    HIWORD(fixed->dwProductVersionLS)};

    struct Translation {
        WORD language, codePage;
    };
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < sizeof(Translation))
        return std::nullopt;
    const auto* translation = static_cast<const Translation*>(value);
    wchar_t key[64];
    std::swprintf(key, std::size(key), L"\\StringFileInfo\\%04x%04x\\ProductName", translation->language,
                  translation->codePage);
    if (!VerQueryValueW(data.data(), key, &value, &length) || length == 0) return std::nullopt;
    const auto* name = static_cast<const wchar_t*>(value);
    // The length counts the closing zero when there is one.
    size_t chars = length;
    while (chars > 0 && name[chars - 1] == L'\0') --chars;
    file.productName = narrow(std::wstring_view(name, chars));
    return file;
}

bool isNewerOfThisProgram(const std::wstring& path) {
    const std::optional<FileVersion> own = readFileVersion(ownFile());
    const std::optional<FileVersion> downloaded = readFileVersion(path);
    return own && downloaded && !own->productName.empty() && downloaded->productName == own->productName &&
           isNewerVersion(downloaded->version, programVersion());
}

}  // namespace selk
