// SCRAM-SHA-256 against the exchange RFC 7677 publishes (user "user", password
// "pencil"): the steps on their own, then the same exchange through the real
// connection, and every way a server can make the client end the login.
#include <gtest/gtest.h>

#include <algorithm>

#include "doubles/scripted_crypto.h"
#include "irc/base64.h"
#include "irc/sasl.h"
#include "irc/sasl_scram.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

// RFC 7677, section 3.
constexpr std::string_view kClientNonce = "rOprNGfwEbeRWgbNEkqO";
constexpr std::string_view kClientFirst = "n,,n=user,r=rOprNGfwEbeRWgbNEkqO";
constexpr std::string_view kServerFirst =
    "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096";
constexpr std::string_view kClientFinal =
    "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,p=dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=";
constexpr std::string_view kServerFinal = "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4=";

TEST(SaslScram, TheStepsGiveThePublishedExchange) {
    ScramState state;
    EXPECT_EQ(scramClientFirst(state, "user", kClientNonce), kClientFirst);
    ScramFinal final = scramClientFinal(state, kServerFirst, "pencil");
    ASSERT_EQ(final.error, ScramError::none);
    EXPECT_EQ(final.message, kClientFinal);
    EXPECT_EQ(scramCheckServerFinal(state, kServerFinal), ScramError::none);
    // One bit off in the server's signature.
    EXPECT_EQ(scramCheckServerFinal(state, "v=7rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="), ScramError::badSignature);
    EXPECT_EQ(scramCheckServerFinal(state, "e=invalid-proof"), ScramError::serverError);
    EXPECT_EQ(scramCheckServerFinal(state, "x=1"), ScramError::malformed);
}

TEST(SaslScram, NamesAreEscaped) { EXPECT_EQ(scramName("a,b=c"), "a=2Cb=3Dc"); }

TEST(SaslScram, AServerFirstTheClientCannotUseIsRefused) {
    const std::pair<const char*, ScramError> cases[] = {
        {"r=someoneElse123,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096", ScramError::nonceMismatch},
        // The server must add a part of its own.
        {"r=rOprNGfwEbeRWgbNEkqO,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096", ScramError::nonceMismatch},
        {"m=ext,r=rOprNGfwEbeRWgbNEkqOxyz,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096", ScramError::mandatoryExtension},
        {"r=rOprNGfwEbeRWgbNEkqOxyz,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=0", ScramError::iterations},
        {"r=rOprNGfwEbeRWgbNEkqOxyz,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=-5", ScramError::iterations},
        {"r=rOprNGfwEbeRWgbNEkqOxyz,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=1000001", ScramError::iterations},
        {"r=rOprNGfwEbeRWgbNEkqOxyz,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096x", ScramError::iterations},
        {"r=rOprNGfwEbeRWgbNEkqOxyz,s=not base64!,i=4096", ScramError::malformed},
        {"r=rOprNGfwEbeRWgbNEkqOxyz,i=4096", ScramError::malformed},
        {"", ScramError::malformed},
    };
    for (const auto& [serverFirst, error] : cases) {
        SCOPED_TRACE(serverFirst);
        ScramState state;
        scramClientFirst(state, "user", kClientNonce);
        EXPECT_EQ(scramClientFinal(state, serverFirst, "pencil").error, error);
        // Nothing to check a server final against.
        EXPECT_NE(scramCheckServerFinal(state, kServerFinal), ScramError::none);
    }
}

// The connection with SCRAM set up and the RFC's nonce as the random bytes.
struct ScramServer : IrcFixture {
    ScriptedCrypto crypto{*platform().crypto};
    ScopedPlatform scoped{Platform{.crypto = &crypto}};
    explicit ScramServer(const char* wanted = "scram-sha-256") {
        crypto.random.push_back(decodeBase64(kClientNonce).value());
        tree.at("server.0.sasl").setValue(wanted);
        tree.at("server.0.sasl.user").setValue("user");
        tree.at("server.0.sasl.pass").setValue("pencil");
        connect();
        forget();
    }
    void payload(std::string_view bytes) { line("AUTHENTICATE " + encodeBase64(bytes)); }
    // Up to the client first, with the server's list.
    void begin(const char* caps = ":sasl=PLAIN,SCRAM-SHA-256") {
        line(std::string(":irc.example.net CAP * LS ") + caps);
        line(":irc.example.net CAP * ACK :sasl");
        line("AUTHENTICATE +");
    }
    bool shown(int number) {
        std::string text = loadString(number);
        std::string prefix = text.substr(0, text.find('%'));
        auto lines = printed(status());
        return std::any_of(lines.begin(), lines.end(), [&](const Printed& p) { return p.text.starts_with(prefix); });
    }
};

TEST(SaslScram, ThePublishedExchangeThroughTheConnection) {
    ScramServer f;
    f.begin();
    f.payload(kServerFirst);
    f.payload(kServerFinal);
    f.line(":irc.example.net 900 second second!selk@host user :You are now logged in as user");
    f.line(":irc.example.net 903 second :SASL authentication successful");
    EXPECT_EQ(f.sent(), (Lines{"CAP REQ :sasl", "AUTHENTICATE SCRAM-SHA-256",
                               "AUTHENTICATE " + encodeBase64(kClientFirst),
                               "AUTHENTICATE " + encodeBase64(kClientFinal), "AUTHENTICATE +", "CAP END"}));
    EXPECT_TRUE(f.connection->connected());
}

TEST(SaslScram, AutoPrefersScramOverPlain) {
    ScramServer f("auto");
    f.begin(":sasl=PLAIN,EXTERNAL,SCRAM-SHA-256");
    EXPECT_EQ(f.sent(), (Lines{"CAP REQ :sasl", "AUTHENTICATE SCRAM-SHA-256", "AUTHENTICATE " + encodeBase64(kClientFirst)}));
}

TEST(SaslScram, AServerThatCannotProveItKnowsThePasswordEndsTheLogin) {
    struct Case {
        const char* description;
        void (*server)(ScramServer&);
        int text;
    };
    const Case cases[] = {
        {"a wrong signature",
         [](ScramServer& f) {
             f.payload(kServerFirst);
             f.payload("v=AAAATRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4=");
         },
         16791},
        {"success said without a signature",
         [](ScramServer& f) {
             f.payload(kServerFirst);
             f.line(":irc.example.net 903 second :SASL authentication successful");
         },
         16791},
        {"a nonce that is not ours", [](ScramServer& f) { f.payload("r=evil,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096"); },
         16792},
        {"an error instead of a signature",
         [](ScramServer& f) {
             f.payload(kServerFirst);
             f.payload("e=invalid-proof");
         },
         16792},
        {"a payload that is not base64", [](ScramServer& f) { f.line("AUTHENTICATE !!!"); }, 16792},
        {"a payload that never ends",
         [](ScramServer& f) {
             for (int i = 0; i < 50 && f.connection->connected(); ++i) f.line("AUTHENTICATE " + std::string(400, 'A'));
         },
         16792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ScramServer f;
        f.begin();
        c.server(f);
        EXPECT_FALSE(f.connection->connected());
        EXPECT_TRUE(f.shown(c.text));
        Lines sent = f.sent();
        EXPECT_NE(std::find(sent.begin(), sent.end(), "AUTHENTICATE *"), sent.end());
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "CAP END"), 0);
        EXPECT_FALSE(f.connection->reconnectState().pending);
    }
}

TEST(SaslScram, AServerPayloadOf400BytesWaitsForTheRest) {
    ScramServer f;
    f.begin();
    // 300 bytes are exactly 400 characters of base64: more may follow, and the "+"
    // after it says the payload is whole.
    const std::string suffix = ",s=W22ZaJ0SNY7soEsUEjb6gQ==,i=1";
    std::string big = "r=" + std::string(kClientNonce) + std::string(300 - 2 - kClientNonce.size() - suffix.size(), 'x') + suffix;
    ASSERT_EQ(big.size(), 300u);
    f.forget();
    f.line("AUTHENTICATE " + encodeBase64(big));
    EXPECT_TRUE(f.sent().empty());
    f.line("AUTHENTICATE +");
    // The client final, in two pieces itself.
    Lines sent = f.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 13u + 400u);
    EXPECT_TRUE(decodeBase64(sent[0].substr(13) + sent[1].substr(13)).value_or("").starts_with("c=biws,r=" + big.substr(2, 268)));
}

}  // namespace
}  // namespace selk
