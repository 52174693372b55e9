#pragma once
// A session refused before its handshake began, for a link that must not go on
// (its client certificate could not be loaded): the first step fails, nothing is
// sent to the peer, and the refusal's words end the link for good like a refused
// server certificate.
#include <string>
#include <utility>

#include "platform/secure_session.h"

namespace selk {

// The handshake's failure code: SEC_E_NO_CREDENTIALS.
inline constexpr long kErrorNoCredentials = static_cast<long>(0x8009030EUL);

class RefusedSession final : public SecureSession {
public:
    explicit RefusedSession(std::string words) : words_(std::move(words)) {}
    HandshakeStep handshake(std::span<const char>) override {
        return {HandshakeStep::Outcome::failed, {}, 0, kErrorNoCredentials};
    }
    bool encrypt(std::span<const char>, std::string&) override { return false; }
    Decrypted decrypt(std::span<const char>) override { return {Decrypted::Outcome::failed, {}, 0, kErrorNoCredentials}; }
    size_t maxPlaintext() const override { return 0; }
    std::string refusal() const override { return words_; }

private:
    std::string words_;
};

}  // namespace selk
