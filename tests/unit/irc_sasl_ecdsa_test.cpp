// ECDSA-NIST256P-CHALLENGE with keys openssl makes at test time, in both PEM forms
// it writes; every signature the client gives is checked by openssl itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "irc/base64.h"
#include "irc/sasl.h"
#include "irc/sasl_ecdsa.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class EcdsaKeys : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/selk-ecdsa-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        shell("openssl ecparam -genkey -name prime256v1 -noout -out sec1.pem");
        shell("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out pkcs8.pem");
        shell("openssl ec -in sec1.pem -pubout -out sec1.pub 2>/dev/null");
        shell("openssl pkey -in pkcs8.pem -pubout -out pkcs8.pub");
    }
    void TearDown() override { fs::remove_all(dir); }
    void shell(const std::string& command) {
        std::string full = "cd '" + dir.string() + "' && " + command;
        ASSERT_EQ(std::system(full.c_str()), 0) << command;
    }
    // openssl's word on a DER signature of the 32 bytes, taken as the digest.
    bool opensslVerifies(const std::string& publicKey, std::string_view challenge, std::string_view signature) {
        writeFile(dir / "challenge", challenge);
        writeFile(dir / "signature", signature);
        std::string command = "cd '" + dir.string() + "' && openssl pkeyutl -verify -pubin -inkey " + publicKey +
                              " -in challenge -sigfile signature >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    fs::path dir;
};

TEST_F(EcdsaKeys, BothPemFormsSignWhatOpensslVerifies) {
    std::string challenge = platform().crypto->randomBytes(kEcdsaChallengeBytes).value();
    for (const char* name : {"sec1", "pkcs8"}) {
        SCOPED_TRACE(name);
        std::optional<P256Key> key = readP256Key(readFile(dir / (std::string(name) + ".pem")));
        ASSERT_TRUE(key);
        std::optional<std::string> signature = answerEcdsaChallenge(*key, challenge);
        ASSERT_TRUE(signature);
        EXPECT_TRUE(opensslVerifies(std::string(name) + ".pub", challenge, *signature));
        std::string other = challenge;
        other[0] = static_cast<char>(other[0] ^ 1);
        EXPECT_FALSE(opensslVerifies(std::string(name) + ".pub", other, *signature));
    }
}

TEST_F(EcdsaKeys, WhatIsNotAP256PrivateKeyIsRefused) {
    shell("openssl ecparam -genkey -name secp384r1 -noout -out p384.pem");
    shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out rsa.pem 2>/dev/null");
    std::string sec1 = readFile(dir / "sec1.pem");
    const std::pair<const char*, std::string> cases[] = {
        {"a P-384 key", readFile(dir / "p384.pem")},
        {"an RSA key", readFile(dir / "rsa.pem")},
        {"a public key", readFile(dir / "sec1.pub")},
        {"cut short", sec1.substr(0, sec1.size() / 2) + "\n-----END EC PRIVATE KEY-----\n"},
        {"empty", ""},
    };
    for (const auto& [description, pem] : cases) EXPECT_FALSE(readP256Key(pem)) << description;
    EXPECT_FALSE(answerEcdsaChallenge(readP256Key(sec1).value(), "short"));
}

TEST_F(EcdsaKeys, TheChallengeIsAnsweredThroughTheConnection) {
    IrcFixture f;
    f.tree.at("server.0.sasl").setValue("ecdsa-nist256p-challenge");
    f.tree.at("server.0.sasl.user").setValue("account");
    f.tree.at("server.0.sasl.key").setValue((dir / "sec1.pem").string());
    f.connect();
    f.forget();
    f.line(":irc.example.net CAP * LS :sasl=ECDSA-NIST256P-CHALLENGE,PLAIN");
    f.line(":irc.example.net CAP * ACK :sasl");
    f.line("AUTHENTICATE +");
    std::string challenge = platform().crypto->randomBytes(kEcdsaChallengeBytes).value();
    f.line("AUTHENTICATE " + encodeBase64(challenge));
    Lines sent = f.sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], "CAP REQ :sasl");
    EXPECT_EQ(sent[1], "AUTHENTICATE ECDSA-NIST256P-CHALLENGE");
    EXPECT_EQ(sent[2], "AUTHENTICATE " + encodeBase64("account"));
    std::optional<std::string> signature = decodeBase64(sent[3].substr(13));
    ASSERT_TRUE(signature);
    EXPECT_TRUE(opensslVerifies("sec1.pub", challenge, *signature));
    f.line(":irc.example.net 903 second :SASL authentication successful");
    EXPECT_EQ(f.sent().back(), "CAP END");

    // A key file that is not there ends the login, with "*" to the server.
    IrcFixture g;
    g.tree.at("server.0.sasl").setValue("ecdsa-nist256p-challenge");
    g.tree.at("server.0.sasl.user").setValue("account");
    g.tree.at("server.0.sasl.key").setValue((dir / "missing.pem").string());
    g.connect();
    g.line(":irc.example.net CAP * LS :sasl");
    g.line(":irc.example.net CAP * ACK :sasl");
    g.line("AUTHENTICATE +");
    g.line("AUTHENTICATE " + encodeBase64(challenge));
    Lines ended = g.sent();
    ASSERT_GE(ended.size(), 2u);
    EXPECT_EQ(ended[ended.size() - 2], "AUTHENTICATE *");
    EXPECT_EQ(ended.back(), "QUIT :bye");
    EXPECT_FALSE(g.connection->connected());
}

}  // namespace
}  // namespace selk
