/*
 * Seals and opens byte strings for the current user through one shared helper, which copies the
 * system's output block into a string and then frees it.
 */
#include "platform/win32/dpapi_data_protection.h"

#include <windows.h>
#include <wincrypt.h>

namespace selk {
namespace {

std::optional<std::string> run(std::string_view in, bool protecting) {
    DATA_BLOB input{static_cast<DWORD>(in.size()), reinterpret_cast<BYTE*>(const_cast<char*>(in.data()))};
    DATA_BLOB output{};
    BOOL ok = protecting
                  ? CryptProtectData(&input, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)
                  : CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output);
    // A blob that was altered or sealed by another user ends here; no output block exists then, so
    // none is freed.
    if (!ok) return std::nullopt;
    // Copied by length, as the bytes may hold zeros, and before the block is cleared.
    std::string result(reinterpret_cast<const char*>(output.pbData), output.cbData);
    // The plain bytes are a secret: clear them before the system frees the block.
    if (!protecting) SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return result;
}

}  // namespace

std::optional<std::string> DpapiDataProtection::protect(std::string_view plain) { return run(plain, true); }

std::optional<std::string> DpapiDataProtection::unprotect(std::string_view blob) { return run(blob, false); }

}  // namespace selk
