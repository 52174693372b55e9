#pragma once
// The per-user data-protection service that keeps stored secrets (server passwords)
// out of the configuration file in the clear: CryptProtectData on Windows.
#include <optional>
#include <string>
#include <string_view>

namespace selk {

struct DataProtection {
    virtual ~DataProtection() = default;
    // The protected blob of the bytes; nullopt when the service refused.
    virtual std::optional<std::string> protect(std::string_view plain) = 0;
    // The bytes back; nullopt when the blob is not one of this user's.
    virtual std::optional<std::string> unprotect(std::string_view blob) = 0;
};

}  // namespace selk
