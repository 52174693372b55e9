// !TRUST: the fingerprint a refusal showed is stored for the server connected to
// last, in the form the certificate check compares.
#include <gtest/gtest.h>

#include "irc/commands/trust_command.h"
#include "platform/certificate_verdict.h"

namespace selk {
namespace {

// Entry 2 is named by volatile.server, and entry 0 must stay untouched. The input has 64 digits in
// capitals with a colon; it is stored in lower case without the colon, the form
// normalizedFingerprint gives.
TEST(TrustCommand, StoresTheFingerprintForTheServerConnectedToLast) {
    const std::string print = "AB:" + std::string(62, 'C');
    ConfigTree tree;
    tree.at("volatile.server").setInt(2);
    tree.at("server.2.addr").setValue("irc.example.net");
    const std::string report = trustFingerprint(tree, print);
    const std::string stored = tree.value("server.2.fingerprint");
    EXPECT_EQ(stored, "ab" + std::string(62, 'c'));
    EXPECT_EQ(normalizedFingerprint(print), stored);
    EXPECT_NE(report.find("irc.example.net"), std::string::npos);
    EXPECT_EQ(tree.find("server.0.fingerprint"), nullptr);
}

// Nothing at all, too few digits, 64 letters that are not hex, and one digit too many. The reply
// must mention the required 64, and the earlier fingerprint must survive.
TEST(TrustCommand, RefusesWhatIsNoFingerprintAndKeepsTheStoredOne) {
    for (std::string bad : {std::string(), std::string("abc"), std::string(64, 'g'), std::string(65, 'a')}) {
        ConfigTree tree;
        tree.at("server.0.fingerprint").setValue(std::string(64, 'a'));
        EXPECT_NE(trustFingerprint(tree, bad).find("64"), std::string::npos) << bad;
        EXPECT_EQ(tree.value("server.0.fingerprint"), std::string(64, 'a'));
    }
}

}  // namespace
}  // namespace selk
