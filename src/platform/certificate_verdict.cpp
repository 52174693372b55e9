#include "platform/certificate_verdict.h"

namespace selk {

std::string normalizedFingerprint(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ':' || c == ' ' || c == '\t') continue;
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
        out += c;
    }
    return out.size() == 64 ? out : std::string();
}

CertificateRefusal judgeCertificate(const CertificateFacts& facts, std::string_view pin) {
    if (!pin.empty()) {
        const std::string wanted = normalizedFingerprint(pin);
        // A pin that is not a fingerprint matches nothing.
        return !wanted.empty() && wanted == facts.fingerprint ? CertificateRefusal::none
                                                               : CertificateRefusal::pinMismatch;
    }
    if (facts.policyError == kPolicyNameMismatch) return CertificateRefusal::nameMismatch;
    if (facts.policyError == kPolicyExpired || (facts.trustErrors & kTrustNotTimeValid))
        return CertificateRefusal::expired;
    if (facts.policyError != 0 || facts.trustErrors != 0) return CertificateRefusal::untrusted;
    return CertificateRefusal::none;
}

std::string refusalText(CertificateRefusal refusal, const CertificateFacts& facts, std::string_view pin) {
    std::string why;
    switch (refusal) {
    case CertificateRefusal::none: return {};
    case CertificateRefusal::untrusted: why = "издатель сертификата не является доверенным"; break;
    case CertificateRefusal::nameMismatch: why = "имя в сертификате не совпадает с именем сервера"; break;
    case CertificateRefusal::expired: why = "срок действия сертификата истёк или ещё не начался"; break;
    case CertificateRefusal::pinMismatch: why = "отпечаток сертификата не совпадает с сохранённым"; break;
    }
    std::string text = "!!! сертификат сервера отклонён: " + why + "\n";
    text += "    субъект: " + facts.subject + "\n";
    text += "    издатель: " + facts.issuer + "\n";
    text += "    отпечаток SHA-256: " + facts.fingerprint + "\n";
    if (refusal == CertificateRefusal::pinMismatch)
        text += "    сохранённый отпечаток: " + std::string(pin) + "\n";
    text += "    доверять этому сертификату: !TRUST " + facts.fingerprint;
    return text;
}

}  // namespace selk
