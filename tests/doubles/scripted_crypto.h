#pragma once
// The system's cryptography with the random bytes a test chooses: a SCRAM
// exchange then uses a known nonce, as the published test vectors do. Everything
// else goes to the platform's own implementation.
#include <deque>

#include "platform/platform.h"

namespace selk {

struct ScriptedCrypto final : Crypto {
    explicit ScriptedCrypto(Crypto& system) : system(system) {}
    Crypto& system;
    std::deque<std::string> random;   // handed out in order; the system's once empty

    std::optional<std::string> sha256(std::string_view data) override { return system.sha256(data); }
    std::optional<std::string> hmacSha256(std::string_view key, std::string_view data) override {
        return system.hmacSha256(key, data);
    }
    std::optional<std::string> pbkdf2Sha256(std::string_view password, std::string_view salt,
                                            uint32_t iterations) override {
        return system.pbkdf2Sha256(password, salt, iterations);
    }
    std::optional<std::string> randomBytes(size_t count) override {
        if (random.empty()) return system.randomBytes(count);
        std::string next = std::move(random.front());
        random.pop_front();
        return next;
    }
    std::optional<std::string> signP256(const P256Key& key, std::string_view digest) override {
        return system.signP256(key, digest);
    }
};

}  // namespace selk
