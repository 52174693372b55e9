// The Windows side of the seam: tick count and SYSTEMTIME, the system's code page
// conversions, files opened by wide path, and the executable's own resources.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/win32/bcrypt_crypto.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_folders.h"

namespace selk {
namespace {

CalendarTime fromSystemTime(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDay, t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

struct Win32Clock final : Clock {
    uint32_t tickCount() override { return GetTickCount(); }
    CalendarTime localTime() override {
        SYSTEMTIME t;
        GetLocalTime(&t);
        return fromSystemTime(t);
    }
    CalendarTime utcTime() override {
        SYSTEMTIME t;
        GetSystemTime(&t);
        return fromSystemTime(t);
    }
};

struct Win32CodePages final : CodePages {
    unsigned ansiCodePage() override { return GetACP(); }
    size_t toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) override {
        if (bytes.empty() || out.empty()) return 0;
        int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    reinterpret_cast<wchar_t*>(out.data()), static_cast<int>(out.size()));
        if (n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            // Keep what fits, as the line buffers of the program do: convert into a
            // full-size scratch buffer and copy the head.
            std::wstring all(bytes.size(), L'\0');
            n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    all.data(), static_cast<int>(all.size()));
            n = std::min<int>(n, static_cast<int>(out.size()));
            std::copy_n(all.data(), n, reinterpret_cast<wchar_t*>(out.data()));
        }
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    // No best fit: a character the page lacks becomes its default character, never a
    // look-alike; cp866 would otherwise send U+25D9 as LF and split the IRC line.
    size_t fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) override {
        if (text.empty() || out.empty()) return 0;
        DWORD flags = takesNoFlags(codePage) ? 0 : WC_NO_BEST_FIT_CHARS;
        int n = convert(codePage, flags, text, out);
        if (n == 0 && GetLastError() == ERROR_INVALID_FLAGS && flags != 0) {
            flags = 0;
            n = convert(codePage, flags, text, out);
        }
        if (n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            std::string all(text.size() * 8 + 8, '\0');
            n = convert(codePage, flags, text, all);
            n = std::min<int>(n, static_cast<int>(out.size()));
            std::copy_n(all.data(), n, out.data());
        }
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Pages whose conversions take no flags (MSDN: 50220-50229, 52936, 54936,
    // 57002-57011, 65000, 65001, 42).
    static bool takesNoFlags(unsigned codePage) {
        return (codePage >= 50220 && codePage <= 50229) || codePage == 52936 || codePage == 54936 ||
               (codePage >= 57002 && codePage <= 57011) || codePage == 65000 || codePage == 65001 ||
               codePage == 42;
    }
    static int convert(unsigned codePage, DWORD flags, std::u16string_view text, std::span<char> out) {
        return WideCharToMultiByte(codePage, flags, reinterpret_cast<const wchar_t*>(text.data()),
                                   static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()),
                                   nullptr, nullptr);
    }
};

struct Win32File final : File {
    HANDLE h;
    explicit Win32File(HANDLE handle) : h(handle) {}
    ~Win32File() override { CloseHandle(h); }
    size_t read(char* buffer, size_t size) override {
        DWORD got = 0;
        if (!ReadFile(h, buffer, static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), &got, nullptr)) return 0;
        return got;
    }
    bool write(std::string_view bytes) override {
        DWORD put = 0;
        return WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
               put == bytes.size();
    }
    bool flush() override { return FlushFileBuffers(h) != 0; }
};

// Windows refuses to write a read-only file; Wine running as root would not, so
// the attribute is checked here and the program behaves the same on both.
bool isReadOnly(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

struct Win32Files final : Files {
    std::unique_ptr<File> open(std::string_view path, FileMode mode) override {
        std::wstring wide = widen(path);
        if (mode != FileMode::read && isReadOnly(wide)) return nullptr;
        DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
        switch (mode) {
        case FileMode::read: break;
        case FileMode::update: access = GENERIC_READ | GENERIC_WRITE; break;
        case FileMode::create: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
        case FileMode::append: access = FILE_APPEND_DATA; disposition = OPEN_ALWAYS; break;
        }
        HANDLE h = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return nullptr;
        return std::make_unique<Win32File>(h);
    }
    bool replace(std::string_view from, std::string_view to) override {
        std::wstring target = widen(to);
        if (isReadOnly(target)) return false;
        return MoveFileExW(widen(from).c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    bool remove(std::string_view path) override { return DeleteFileW(widen(path).c_str()) != 0; }
    bool createDirectory(std::string_view path) override {
        return CreateDirectoryW(widen(path).c_str(), nullptr) != 0;
    }
};

struct Win32Resources final : Resources {
    std::span<const unsigned char> rcdata(int id) override {
        return find(MAKEINTRESOURCEW(id), RT_RCDATA).first;
    }
    std::span<const char16_t> stringBlock(int block) override {
        auto [bytes, ok] = find(MAKEINTRESOURCEW(block), RT_STRING);
        return {reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2};
    }
    static std::pair<std::span<const unsigned char>, bool> find(LPCWSTR name, LPCWSTR type) {
        HMODULE module = GetModuleHandleW(nullptr);
        HRSRC info = FindResourceW(module, name, type);
        if (!info) return {{}, false};
        HGLOBAL data = LoadResource(module, info);
        if (!data) return {{}, false};
        auto* p = static_cast<const unsigned char*>(LockResource(data));
        return {{p, SizeofResource(module, info)}, true};
    }
};

// The core's boxes (a broken skin at start, for one) belong to no window: they may
// appear before the main window exists or while it is being torn down.
struct Win32MessageBoxes final : MessageBoxes {
    int show(std::string_view text, std::string_view caption, unsigned style) override {
        return MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), style);
    }
};

}  // namespace

Platform& platform() {
    static Win32Clock clock;
    static Win32CodePages codePages;
    static Win32Files files;
    static Win32Resources resources;
    static Win32MessageBoxes boxes;
    static Win32Folders folders;
    static BcryptCrypto crypto;
    static Platform p{&clock, &codePages, &files, &resources, &boxes, &folders, &crypto};
    return p;
}

}  // namespace selk
