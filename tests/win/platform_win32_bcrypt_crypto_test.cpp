// The system's cryptography (CNG) as the SASL mechanisms use it: the published
// vectors of SHA-256, HMAC-SHA-256 and SCRAM-SHA-256 (whose PBKDF2 they check), and
// P-256 signatures the system's own verifier accepts.
#include <windows.h>
#include <bcrypt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "irc/sasl_ecdsa.h"
#include "irc/sasl_scram.h"
#include "platform/platform.h"
#include "platform/win32/bcrypt_crypto.h"

namespace selk {
namespace {

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(BcryptCrypto, HashAndHmacGiveThePublishedValues) {
    BcryptCrypto crypto;
    // FIPS 180-2, "abc".
    EXPECT_EQ(hex(crypto.sha256("abc").value_or("")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 4231, test case 2.
    EXPECT_EQ(hex(crypto.hmacSha256("Jefe", "what do ya want for nothing?").value_or("")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // An empty key is a key of zero bytes, not a plain hash.
    EXPECT_EQ(hex(crypto.hmacSha256("", "").value_or("")),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
    EXPECT_EQ(crypto.randomBytes(15).value_or("").size(), 15u);
}

TEST(BcryptCrypto, ScramGivesThePublishedExchange) {
    // The program's own seam on Windows is this implementation.
    ASSERT_NE(dynamic_cast<BcryptCrypto*>(platform().crypto), nullptr);
    ScramState state;
    scramClientFirst(state, "user", "rOprNGfwEbeRWgbNEkqO");
    ScramFinal final = scramClientFinal(
        state, "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096", "pencil");
    ASSERT_EQ(final.error, ScramError::none);
    EXPECT_EQ(final.message,
              "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,p=dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=");
    EXPECT_EQ(scramCheckServerFinal(state, "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="), ScramError::none);
}

TEST(BcryptCrypto, P256SignaturesVerify) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    ASSERT_GE(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0), 0);
    BCRYPT_KEY_HANDLE made = nullptr;
    ASSERT_GE(BCryptGenerateKeyPair(algorithm, &made, 256, 0), 0);
    ASSERT_GE(BCryptFinalizeKeyPair(made, 0), 0);
    ULONG size = 0;
    ASSERT_GE(BCryptExportKey(made, nullptr, BCRYPT_ECCPRIVATE_BLOB, nullptr, 0, &size, 0), 0);
    std::vector<unsigned char> blob(size);
    ASSERT_GE(BCryptExportKey(made, nullptr, BCRYPT_ECCPRIVATE_BLOB, blob.data(), size, &size, 0), 0);
    ASSERT_EQ(size, sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kP256Bytes);
    const char* at = reinterpret_cast<const char*>(blob.data()) + sizeof(BCRYPT_ECCKEY_BLOB);
    P256Key key{std::string(at, kP256Bytes), std::string(at + kP256Bytes, kP256Bytes),
                std::string(at + 2 * kP256Bytes, kP256Bytes)};

    BcryptCrypto crypto;
    std::string digest = crypto.sha256("the server's challenge").value();
    std::optional<std::string> signature = crypto.signP256(key, digest);
    ASSERT_TRUE(signature);
    ASSERT_EQ(signature->size(), 2 * kP256Bytes);
    auto verifies = [&](std::string_view rs) {
        return BCryptVerifySignature(made, nullptr, reinterpret_cast<PUCHAR>(digest.data()), 32,
                                     reinterpret_cast<PUCHAR>(const_cast<char*>(rs.data())),
                                     static_cast<ULONG>(rs.size()), 0) >= 0;
    };
    EXPECT_TRUE(verifies(*signature));
    std::string wrong = *signature;
    wrong[5] = static_cast<char>(wrong[5] ^ 1);
    EXPECT_FALSE(verifies(wrong));
    // The challenge answer is the same signature in DER.
    std::optional<std::string> der = answerEcdsaChallenge(key, digest);
    ASSERT_TRUE(der);
    EXPECT_EQ(static_cast<unsigned char>((*der)[0]), 0x30u);
    EXPECT_FALSE(crypto.signP256(P256Key{}, digest));
    BCryptDestroyKey(made);
    BCryptCloseAlgorithmProvider(algorithm, 0);
}

}  // namespace
}  // namespace selk
