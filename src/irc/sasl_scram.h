#pragma once
// SCRAM-SHA-256 (RFC 5802 with RFC 7677's hash), the client's side. Three steps,
// each the AUTHENTICATE payload (before base64):
//
//   -> n,,n=<user>,r=<client nonce>                client first
//   <- r=<client nonce><server's part>,s=<salt>,i=<iterations>
//   -> c=biws,r=<nonce>,p=<proof>                  client final
//   <- v=<server signature>   (or e=<error>)
//
// The server proves it knows the password too: a signature that is not the one
// the password gives ends the login. The hash, HMAC and PBKDF2 are the system's
// (platform/crypto.h). The password is used as its UTF-8 bytes (no SASLprep).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selk {

// More iterations than this would hold the program's only thread for seconds.
inline constexpr uint32_t kScramIterationLimit = 1000000;
// The client nonce: this many random bytes, in base64 (20 characters).
inline constexpr size_t kScramNonceBytes = 15;

enum class ScramError : uint8_t {
    none,
    malformed,          // not the server-first message the protocol has
    nonceMismatch,      // the server's nonce does not begin with ours
    iterations,         // no count, zero, or more than the limit
    mandatoryExtension, // "m=": an extension the client must understand
    crypto,             // the system refused a computation
    serverError,        // the server said "e=..."
    badSignature,       // the server's signature is not the one the password gives
};

struct ScramState {
    std::string clientFirstBare;     // "n=<user>,r=<nonce>"
    std::string nonce;               // the client's
    std::string serverSignature;     // expected, once the client final is made
};

// The user name as SCRAM writes it: "," as "=2C", "=" as "=3D".
std::string scramName(std::string_view user);
// "n,,n=<user>,r=<nonce>"; the state remembers what the later steps need.
std::string scramClientFirst(ScramState& state, std::string_view user, std::string_view nonce);

struct ScramFinal {
    ScramError error = ScramError::none;
    std::string message;   // the client final, when error is none
};
ScramFinal scramClientFinal(ScramState& state, std::string_view serverFirst, std::string_view password);
// none when the server's signature is the expected one.
ScramError scramCheckServerFinal(const ScramState& state, std::string_view serverFinal);

}  // namespace selk
