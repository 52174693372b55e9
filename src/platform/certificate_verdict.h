#pragma once
// Whether the server's certificate is accepted, decided from what the platform's
// chain engine found, and the status window's words for a refusal. The platform
// session gathers the facts; the decision and the words are the same everywhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace selk {

// Chain trust status bits and policy errors the verdict tells apart (their values
// are the chain engine's).
inline constexpr uint32_t kTrustNotTimeValid = 0x00000001;
inline constexpr uint32_t kTrustUntrustedRoot = 0x00000020;
inline constexpr uint32_t kTrustPartialChain = 0x00010000;
inline constexpr uint32_t kPolicyExpired = 0x800B0101;
inline constexpr uint32_t kPolicyUntrustedRoot = 0x800B0109;
inline constexpr uint32_t kPolicyNameMismatch = 0x800B010F;

struct CertificateFacts {
    uint32_t policyError = 0;    // the SSL policy check for the host name, 0 when it passed
    uint32_t trustErrors = 0;    // the chain's trust status error bits
    std::string fingerprint;     // SHA-256 of the certificate, 64 lower-case hex digits
    std::string subject;
    std::string issuer;
};

enum class CertificateRefusal { none, untrusted, nameMismatch, expired, pinMismatch };

// The fingerprint in 64 lower-case hex digits, with any ':' or blanks between them
// dropped; empty when it is not one.
std::string normalizedFingerprint(std::string_view text);

// With a pin (a server's stored fingerprint) only the match counts; without, both
// the policy check and the chain's own status must be clean: each alone passes a
// chain that the other refuses.
CertificateRefusal judgeCertificate(const CertificateFacts& facts, std::string_view pin);

// The status window's lines (UTF-8) for a refusal: why, the certificate, and the
// command that trusts this certificate for the server.
std::string refusalText(CertificateRefusal refusal, const CertificateFacts& facts, std::string_view pin);

}  // namespace selk
