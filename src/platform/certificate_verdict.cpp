/*
 * Decides whether a server's certificate is accepted and words the refusal for the user.
 * judgeCertificate turns the gathered facts and an optional pin into one CertificateRefusal;
 * refusalText then builds the lines from that value with the same facts and pin. The pin is
 * compared as plain text, so facts.fingerprint must already have the form normalizedFingerprint
 * gives. Nothing is kept between calls.
 */
#include "platform/certificate_verdict.h"

#include "text/hex_digits.h"
#include "text/string_table.h"

namespace selk {

std::string normalizedFingerprint(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ':' || c == ' ' || c == '\t') continue;
        const int digit = hexDigit(c);
        if (digit < 0) return {};
        out += "0123456789abcdef"[digit];
    }
    // Digits are counted after the separators are gone: 32 pairs joined by 31 colons are 95
    // characters and still pass as 64 digits.
    return out.size() == 64 ? out : std::string();
}

CertificateRefusal judgeCertificate(const CertificateFacts& facts, std::string_view pin) {
    if (!pin.empty()) {
        const std::string wanted = normalizedFingerprint(pin);
        // A pin that is not a fingerprint matches nothing.
        return !wanted.empty() && wanted == facts.fingerprint ? CertificateRefusal::none
                                                               : CertificateRefusal::pinMismatch;
    }
    // The order picks the reason shown when several apply: a wrong name wins over an expired
    // chain, and both win over the general refusal.
    if (facts.policyError == kPolicyNameMismatch) return CertificateRefusal::nameMismatch;
    if (facts.policyError == kPolicyExpired || (facts.trustErrors & kTrustNotTimeValid))
        return CertificateRefusal::expired;
    // Whatever has no reason of its own ends here: policyError 0 with trustErrors 0x20 is
    // untrusted.
    if (facts.policyError != 0 || facts.trustErrors != 0) return CertificateRefusal::untrusted;
    return CertificateRefusal::none;
}

namespace {

// The string table's words of a refusal (their own block).
constexpr int kRefused = 25600;        // "!!! сертификат сервера отклонён"
constexpr int kUntrusted = 25601;
constexpr int kNameMismatch = 25602;
constexpr int kExpired = 25603;
constexpr int kPinMismatch = 25604;
constexpr int kSubject = 25605;
constexpr int kIssuer = 25606;
constexpr int kFingerprint = 25607;
constexpr int kStoredFingerprint = 25608;
constexpr int kTrustIt = 25609;

int reasonText(CertificateRefusal refusal) {
    switch (refusal) {
    case CertificateRefusal::none: break;
    case CertificateRefusal::untrusted: return kUntrusted;
    case CertificateRefusal::nameMismatch: return kNameMismatch;
    case CertificateRefusal::expired: return kExpired;
    case CertificateRefusal::pinMismatch: return kPinMismatch;
    }
    return 0;
}

// "    label: value" on a line of its own.
std::string detailLine(int label, std::string_view value) {
    return "    " + loadString(label) + ": " + std::string(value);
}

}  // namespace

std::string refusalText(CertificateRefusal refusal, const CertificateFacts& facts, std::string_view pin) {
    if (refusal == CertificateRefusal::none) return {};
    std::string text = loadString(kRefused) + ": " + loadString(reasonText(refusal)) + "\n";
    text += detailLine(kSubject, facts.subject) + "\n";
    text += detailLine(kIssuer, facts.issuer) + "\n";
    text += detailLine(kFingerprint, facts.fingerprint) + "\n";
    // The pin is shown as it was stored, not normalized, so a malformed one can be recognised.
    if (refusal == CertificateRefusal::pinMismatch) text += detailLine(kStoredFingerprint, pin) + "\n";
    text += detailLine(kTrustIt, "!TRUST " + facts.fingerprint);
    return text;
}

}  // namespace selk
