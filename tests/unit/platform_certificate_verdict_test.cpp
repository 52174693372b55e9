// The certificate verdict: the chain engine's findings and a server's pin against
// what is accepted, and the words of a refusal.
#include <gtest/gtest.h>

#include "platform/certificate_verdict.h"

namespace selk {
namespace {

// Already in normal form: 64 hex digits in lower case with no separators.
const std::string kPrint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Without a pin, the policy error and the trust status must both be clear. With a pin, only the
// fingerprint counts: a match accepts even a self-signed certificate or another name, and a
// mismatch refuses even a clean chain.
TEST(CertificateVerdict, BothChecksMustPassUnlessAPinDecidesAlone) {
    struct Case {
        const char* name;
        uint32_t policy;
        uint32_t trust;
        // Empty means that no pin is set. Text that is no fingerprint still counts as a pin and
        // leads to a refusal, so a mistyped pin does not fall back to the chain check.
        std::string pin;
        CertificateRefusal verdict;
    };
    const Case cases[] = {
        {"clean chain", 0, 0, "", CertificateRefusal::none},
        // The policy check passes a partial chain: the trust status alone tells.
        {"leaf without its CA", 0, kTrustPartialChain, "", CertificateRefusal::untrusted},
        {"self-signed", kPolicyUntrustedRoot, kTrustUntrustedRoot, "", CertificateRefusal::untrusted},
        {"another name", kPolicyNameMismatch, 0, "", CertificateRefusal::nameMismatch},
        {"expired", kPolicyExpired, kTrustNotTimeValid, "", CertificateRefusal::expired},
        {"expired, seen by the chain only", 0, kTrustNotTimeValid, "", CertificateRefusal::expired},
        {"unknown policy error", 0x800B0110, 0, "", CertificateRefusal::untrusted},
        {"pin match on a self-signed one", kPolicyUntrustedRoot, kTrustUntrustedRoot, kPrint,
         CertificateRefusal::none},
        {"pin match written in upper case with colons",
         kPolicyNameMismatch, 0,
         "01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF",
         CertificateRefusal::none},
        {"pin mismatch on a clean chain", 0, 0, std::string(64, 'f'), CertificateRefusal::pinMismatch},
        {"pin that is no fingerprint", 0, 0, "abc", CertificateRefusal::pinMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fingerprint and the names are the same for each case, so the verdict can differ only
        // through the two status words and the pin.
        CertificateFacts facts{c.policy, c.trust, kPrint, "CN=localhost", "CN=Test CA"};
        EXPECT_EQ(judgeCertificate(facts, c.pin), c.verdict);
    }
}

TEST(CertificateVerdict, FingerprintsAreSixtyFourHexDigits) {
    EXPECT_EQ(normalizedFingerprint(kPrint), kPrint);
    // Spaces are dropped before the digits are counted: the four digits written with spaces
    // replace the first four of kPrint.
    EXPECT_EQ(normalizedFingerprint(" 01 23" + kPrint.substr(4)), kPrint);
    // Empty, 63 digits, 65 digits, and 64 characters of which the last is not hex. Each gives an
    // empty string, which callers can tell from a real fingerprint.
    for (std::string bad : {std::string(), kPrint.substr(1), kPrint + "0", kPrint.substr(1) + "g"})
        EXPECT_EQ(normalizedFingerprint(bad), "") << bad;
}

TEST(CertificateVerdict, ARefusalSaysWhyShowsTheCertificateAndHowToTrustIt) {
    CertificateFacts facts{kPolicyNameMismatch, 0, kPrint, "CN=other.example", "CN=Test CA"};
    // The whole text is compared, line breaks and indents included. Its last line is the command
    // to type, with the fingerprint in the form that TRUST stores.
    EXPECT_EQ(refusalText(CertificateRefusal::nameMismatch, facts, ""),
              "!!! сертификат сервера отклонён: имя в сертификате не совпадает с именем сервера\n"
              "    субъект: CN=other.example\n"
              "    издатель: CN=Test CA\n"
              "    отпечаток SHA-256: " + kPrint + "\n"
              "    доверять этому сертификату: !TRUST " + kPrint);
    // A pin that does not match: both fingerprints, the one to trust first.
    const std::string pinned = refusalText(CertificateRefusal::pinMismatch, facts, std::string(64, 'f'));
    // The line break in the searched text shows that the stored fingerprint stands at the end of a
    // line of its own.
    EXPECT_NE(pinned.find("сохранённый отпечаток: " + std::string(64, 'f') + "\n"), std::string::npos) << pinned;
    EXPECT_NE(pinned.find("отпечаток SHA-256: " + kPrint), std::string::npos) << pinned;
    EXPECT_EQ(refusalText(CertificateRefusal::none, facts, ""), "");
}

TEST(CertificateVerdict, EachRefusalHasItsOwnReason) {
    const std::pair<CertificateRefusal, const char*> reasons[] = {
        {CertificateRefusal::untrusted, "издатель сертификата не является доверенным"},
        {CertificateRefusal::nameMismatch, "имя в сертификате не совпадает с именем сервера"},
        {CertificateRefusal::expired, "срок действия сертификата истёк или ещё не начался"},
        {CertificateRefusal::pinMismatch, "отпечаток сертификата не совпадает с сохранённым"},
    };
    // Both status words are zero, so the reason can come only from the refusal that is passed in.
    CertificateFacts facts{0, 0, kPrint, "CN=localhost", "CN=Test CA"};
    for (const auto& [refusal, reason] : reasons) {
        const std::string text = refusalText(refusal, facts, std::string(64, 'f'));
        // Only the first line is compared, because the lines below it depend on the refusal: a pin
        // mismatch also shows the stored fingerprint.
        const std::string first = text.substr(0, text.find('\n'));
        EXPECT_EQ(first, std::string("!!! сертификат сервера отклонён: ") + reason);
    }
}

}  // namespace
}  // namespace selk
