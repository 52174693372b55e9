#pragma once
// The Windows program's cryptography: CNG (BCrypt).
#include "platform/crypto.h"

namespace selk {

struct BcryptCrypto final : Crypto {
    std::optional<std::string> sha256(std::string_view data) override;
    std::optional<std::string> hmacSha256(std::string_view key, std::string_view data) override;
    std::optional<std::string> pbkdf2Sha256(std::string_view password, std::string_view salt,
                                            uint32_t iterations) override;
    std::optional<std::string> randomBytes(size_t count) override;
    std::optional<std::string> signP256(const P256Key& key, std::string_view digest) override;
};

}  // namespace selk
