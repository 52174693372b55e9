#pragma once
// ECDSA-NIST256P-CHALLENGE: the account name goes first, then the server's
// challenge comes back signed with the user's P-256 key (server.N.sasl.key, a PEM
// file as openssl writes it: "EC PRIVATE KEY", or "PRIVATE KEY" holding one).
//
//   -> <account>                  <- <32 random bytes>
//   -> <DER signature of the challenge, taken as the digest>
//
// The signature itself is the system's (platform/crypto.h); reading the key file
// and writing the signature's DER form are done here.
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"

namespace selk {

inline constexpr size_t kEcdsaChallengeBytes = 32;

// The key pair of the PEM text; nullopt when it holds no P-256 private key with
// its public point.
std::optional<P256Key> readP256Key(std::string_view pem);
// ECDSA-Sig-Value ::= SEQUENCE { r INTEGER, s INTEGER } of r and s, 32 bytes each.
std::string derSignature(std::string_view rs);
// The answer to the challenge: its DER signature; nullopt when the challenge is
// not 32 bytes or the system refused.
std::optional<std::string> answerEcdsaChallenge(const P256Key& key, std::string_view challenge);

}  // namespace selk
