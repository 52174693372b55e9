#include "platform/win32/win32_registry.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace selk {
namespace {

HKEY rootKey(RegistryRoot root) { return root == RegistryRoot::currentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// An open key, closed when it goes.
struct OpenKey {
    HKEY key = nullptr;
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
    explicit operator bool() const { return key != nullptr; }
};

bool openKey(OpenKey& out, RegistryRoot root, std::string_view path, REGSAM access) {
    return RegOpenKeyExW(rootKey(root), widen(path).c_str(), 0, access, &out.key) == ERROR_SUCCESS;
}

// A string value's text without the terminating zeros the data may hold.
std::string stringData(const std::vector<BYTE>& data, DWORD size) {
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return narrow(text);
}

}  // namespace

std::vector<RegistryValue> Win32Registry::values(RegistryRoot root, std::string_view path) {
    std::vector<RegistryValue> out;
    OpenKey key;
    if (!openKey(key, root, path, KEY_READ)) return out;
    DWORD count = 0, nameMax = 0, dataMax = 0;
    if (RegQueryInfoKeyW(key.key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &nameMax, &dataMax,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return out;
    // Every value is read whatever its length, so a long value of another program
    // hides none after it.
    std::vector<wchar_t> name(nameMax + 2);
    std::vector<BYTE> data(dataMax + sizeof(wchar_t));
    for (DWORD i = 0; i < count; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueW(key.key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            continue;
        RegistryValue value;
        value.name = narrow(std::wstring_view(name.data(), nameLength));
        if (type == REG_SZ || type == REG_EXPAND_SZ) value.text = stringData(data, dataSize);
        out.push_back(std::move(value));
    }
    return out;
}

std::optional<std::string> Win32Registry::text(RegistryRoot root, std::string_view path, std::string_view name) {
    OpenKey key;
    if (!openKey(key, root, path, KEY_QUERY_VALUE)) return std::nullopt;
    const std::wstring valueName = widen(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    std::vector<BYTE> data(size + sizeof(wchar_t));
    if (RegQueryValueExW(key.key, valueName.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return stringData(data, size);
}

bool Win32Registry::setText(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text) {
    OpenKey key;
    if (RegCreateKeyExW(rootKey(root), widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &key.key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data = widen(text);
    const DWORD size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));   // with its terminating zero
    return RegSetValueExW(key.key, widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          size) == ERROR_SUCCESS;
}

bool Win32Registry::removeValue(RegistryRoot root, std::string_view path, std::string_view name) {
    OpenKey key;
    if (!openKey(key, root, path, KEY_SET_VALUE)) {
        OpenKey probe;
        return !openKey(probe, root, path, KEY_QUERY_VALUE);   // no key: no value either
    }
    const LONG result = RegDeleteValueW(key.key, widen(name).c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool Win32Registry::removeTree(RegistryRoot root, std::string_view path) {
    const LONG result = RegDeleteTreeW(rootKey(root), widen(path).c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return false;
    // RegDeleteTreeW empties the key; the key itself goes with RegDeleteKeyW.
    const LONG removed = RegDeleteKeyW(rootKey(root), widen(path).c_str());
    return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

}  // namespace selk
