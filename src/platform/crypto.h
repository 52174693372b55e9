#pragma once
// The system's cryptography, for the SASL mechanisms: hashes, HMAC, PBKDF2, random
// bytes and ECDSA signatures on P-256. The Windows program uses CNG (BCrypt); the
// native build uses libcrypto. Nothing here is computed by the program itself.
// Every result is nullopt when the system refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selk {

inline constexpr size_t kSha256Bytes = 32;
inline constexpr size_t kP256Bytes = 32;   // a coordinate, the private scalar, r or s

// A P-256 key pair as its raw big-endian numbers, 32 bytes each.
struct P256Key {
    std::string x, y, d;
};

struct Crypto {
    virtual ~Crypto() = default;
    virtual std::optional<std::string> sha256(std::string_view data) = 0;
    virtual std::optional<std::string> hmacSha256(std::string_view key, std::string_view data) = 0;
    // PBKDF2 with HMAC-SHA-256, one block: 32 bytes.
    virtual std::optional<std::string> pbkdf2Sha256(std::string_view password, std::string_view salt,
                                                    uint32_t iterations) = 0;
    virtual std::optional<std::string> randomBytes(size_t count) = 0;
    // The signature (r and s, 32 bytes each) of a 32-byte digest, taken as it is.
    virtual std::optional<std::string> signP256(const P256Key& key, std::string_view digest) = 0;
};

}  // namespace selk
