#pragma once
// A session for tests with records a test can write and read: a type byte, the
// payload's length in two bytes (high first) and the payload, data payloads
// masked so that unsealed plaintext on the wire shows. Types: 'H' handshake,
// 'D' data, 'N' a renegotiate request, 'C' the peer's close, anything else a
// record the session cannot open.
//
// The handshake: the opening token is H "hello"; the peer's H "more" is answered
// with H "again", its H "done" with H "finished" and ends the handshake, its
// H "fail" fails it with kFakeHandshakeError, its H "refuse" the same way as a
// refused certificate (refusal() says so).
#include <string>
#include <string_view>
#include <vector>

#include "platform/secure_session.h"

namespace selk {

inline constexpr long kFakeHandshakeError = 0x7f000001;

std::string fakeRecord(char type, std::string_view payload);
// The payloads of the data records in bytes, and whatever is not a whole record
// marked at its place.
std::string fakeOpenData(std::string_view bytes);

struct FakeSecureSession final : SecureSession {
    std::string host;
    size_t maxChunk = 16;
    bool failEncrypt = false;
    int handshakes = 0;   // handshakes finished

    explicit FakeSecureSession(std::string_view forHost) : host(forHost) {}
    HandshakeStep handshake(std::span<const char> input) override;
    bool encrypt(std::span<const char> plaintext, std::string& out) override;
    Decrypted decrypt(std::span<const char> input) override;
    size_t maxPlaintext() const override { return maxChunk; }
    std::string refusal() const override { return refused; }
    std::string refused;
};

}  // namespace selk
