#pragma once
// One TLS session's records, behind the platform's security package. The TLS
// socket (platform/tls_socket.h) moves the bytes; a session only turns them into
// handshake tokens, ciphertext and plaintext. Every call is given what has arrived
// so far and says how much of it it used: what it did not use (a record cut by the
// network, or the start of the next one) is handed to it again with the bytes that
// follow.
#include <cstddef>
#include <span>
#include <string>

namespace selk {

struct HandshakeStep {
    enum class Outcome {
        // The session waits for the peer's next bytes (more of a record, or its reply).
        more,
        // The session is made: data may flow.
        done,
        // The handshake or the peer's certificate failed; error says why.
        failed,
    };
    Outcome outcome = Outcome::more;
    // Bytes for the peer, sent before anything else.
    std::string token;
    // Input bytes used; the rest are the next record's.
    size_t consumed = 0;
    long error = 0;
};

struct Decrypted {
    enum class Outcome {
        // One record was opened: plaintext holds its data (it may be empty).
        data,
        // No whole record yet: nothing was used.
        incomplete,
        // The peer asks for a new handshake: the bytes after the request are handshake
        // records, given to handshake() next.
        renegotiate,
        // The peer ended the session (close_notify).
        closed,
        failed,
    };
    Outcome outcome = Outcome::incomplete;
    std::string plaintext;
    size_t consumed = 0;
    long error = 0;
};

struct SecureSession {
    virtual ~SecureSession() = default;
    // One handshake step. The first call, with no input, gives the opening token;
    // after a renegotiate request the next calls carry the peer's handshake records.
    virtual HandshakeStep handshake(std::span<const char> input) = 0;
    // Seals plaintext (at most maxPlaintext() bytes) into records appended to out;
    // false when the session cannot.
    virtual bool encrypt(std::span<const char> plaintext, std::string& out) = 0;
    // Opens the first record of input.
    virtual Decrypted decrypt(std::span<const char> input) = 0;
    // The most plaintext one encrypt() call takes.
    virtual size_t maxPlaintext() const = 0;
    // The status window's lines (UTF-8) for a refused certificate, empty when none was.
    virtual std::string refusal() const { return {}; }
};

}  // namespace selk
