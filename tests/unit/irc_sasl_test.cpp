// Identifying with SASL while registering, against a scripted server: the
// capability list over several lines, PLAIN's payload in 400-byte pieces, the
// success and every way of failing, which ends the link for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "chat/format_text.h"
#include "doubles/reversible_data_protection.h"
#include "irc/base64.h"
#include "irc/connection_messages.h"
#include "irc/password_protection.h"
#include "irc/sasl.h"
#include "platform/window_messages.h"
#include "support/irc_fixture.h"
#include "text/string_table.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

struct SaslServer : IrcFixture {
    explicit SaslServer(const char* mechanism = "plain") {
        tree.at("options.reconnect").setValue("yes");
        tree.at("server.0.sasl").setValue(mechanism);
        tree.at("server.0.sasl.user").setValue("account");
        tree.at("server.0.sasl.pass").setValue("hunter2");
        connect();
    }
    bool printedSomewhere(const std::string& text) {
        for (ChatWindow* w = windows->first(); w; w = w->next())
            for (const Printed& p : printed(*w))
                if (p.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(Sasl, PlainSucceedsAndRegistrationGoesOn) {
    SaslServer f;
    EXPECT_EQ(f.sent(), (Lines{"CAP LS 302", "USER selk localhost irc.example.net :Real Name", "NICK first"}));
    f.forget();
    // The list comes in two lines; the first ends with "*".
    f.line(":irc.example.net CAP * LS * :multi-prefix away-notify");
    EXPECT_TRUE(f.sent().empty());
    f.line(":irc.example.net CAP * LS :sasl=EXTERNAL,PLAIN server-time");
    f.line(":irc.example.net CAP * ACK :sasl");
    // Both forms of the server's "+".
    f.line("AUTHENTICATE :+");
    f.line(":irc.example.net 900 second second!selk@host account :You are now logged in as account");
    f.line(":irc.example.net 903 second :SASL authentication successful");
    std::string payload = encodeBase64(std::string("account\0account\0hunter2", 23));
    EXPECT_EQ(f.sent(), (Lines{"CAP REQ :multi-prefix away-notify server-time sasl", "AUTHENTICATE PLAIN",
                               "AUTHENTICATE " + payload, "CAP END"}));
    EXPECT_TRUE(f.connection->connected());
    f.line(":irc.example.net 001 second :Welcome");
    EXPECT_EQ(f.connection->ownNick(), "second");
    EXPECT_TRUE(f.connection->sasl().done());

    {
        SaslServer g;
        g.forget();
        g.line(":irc.example.net CAP * LS :sasl");
        g.line(":irc.example.net CAP * ACK :sasl");
        g.line("AUTHENTICATE +");
        EXPECT_EQ(g.sent().back(), "AUTHENTICATE " + payload);
    }
}

TEST(Sasl, ExternalSendsAnEmptyPayload) {
    SaslServer f("EXTERNAL");
    f.forget();
    f.line(":irc.example.net CAP * LS :sasl");
    f.line(":irc.example.net CAP * ACK :sasl");
    f.line("AUTHENTICATE +");
    f.line(":irc.example.net 903 second :SASL authentication successful");
    EXPECT_EQ(f.sent(), (Lines{"CAP REQ :sasl", "AUTHENTICATE EXTERNAL", "AUTHENTICATE +", "CAP END"}));
}

TEST(Sasl, PayloadsAreSplitAt400Bytes) {
    struct Case {
        size_t payloadBytes;
        std::vector<size_t> pieces;   // the sizes of the AUTHENTICATE arguments; 1 is "+"
    };
    // 300 bytes are 400 in base64: a full last piece is followed by "+".
    const Case cases[] = {{0, {1}}, {10, {16}}, {300, {400, 1}}, {301, {400, 4}}, {600, {400, 400, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payloadBytes);
        std::string payload(c.payloadBytes, 'x');
        Lines lines = authenticateLines(payload);
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string& line : lines) {
            ASSERT_TRUE(line.starts_with("AUTHENTICATE "));
            std::string piece = line.substr(13);
            sizes.push_back(piece.size());
            if (piece != "+") joined += piece;
        }
        EXPECT_EQ(sizes, c.pieces);
        EXPECT_EQ(decodeBase64(joined).value_or("?"), payload);
    }
}

struct SaslFailure {
    const char* description;
    void (*server)(SaslServer&);
    int text;
};

TEST(Sasl, EveryFailureEndsTheLinkWithItsReasonAndNeverComesBack) {
    const SaslFailure cases[] = {
        {"wrong password",
         [](SaslServer& f) {
             f.line(":irc.example.net CAP * LS :sasl");
             f.line(":irc.example.net CAP * ACK :sasl");
             f.line("AUTHENTICATE +");
             f.line(":irc.example.net 904 second :SASL authentication failed");
         },
         16746},
        {"aborted", [](SaslServer& f) {
             f.line(":irc.example.net CAP * LS :sasl");
             f.line(":irc.example.net CAP * ACK :sasl");
             f.line(":irc.example.net 906 second :SASL authentication aborted");
         },
         16746},
        {"sasl not among the capabilities",
         [](SaslServer& f) { f.line(":irc.example.net CAP * LS :multi-prefix server-time"); }, 16745},
        {"the mechanism not offered: not asked for, the server's list said",
         [](SaslServer& f) { f.line(":irc.example.net CAP * LS :sasl=EXTERNAL"); }, 16790},
        {"the request refused",
         [](SaslServer& f) {
             f.line(":irc.example.net CAP * LS :sasl");
             f.line(":irc.example.net CAP * NAK :sasl");
         },
         16745},
        {"a server that ignores CAP registers the client",
         [](SaslServer& f) {
             f.line(":irc.example.net 421 * CAP :Unknown command");
             f.line(":irc.example.net 001 second :Welcome");
         },
         16745},
        {"no answer in 20 s",
         [](SaslServer& f) {
             f.line(":irc.example.net CAP * LS :sasl");
             f.clock.ticks += kSaslAnswerLimitMs - 1;
             checkSaslDeadline(*f.connection);
             ASSERT_TRUE(f.connection->connected());
             f.clock.ticks += 1;
             checkSaslDeadline(*f.connection);
         },
         16747},
    };
    for (const SaslFailure& c : cases) {
        SCOPED_TRACE(c.description);
        SaslServer f;
        c.server(f);
        EXPECT_FALSE(f.connection->connected());
        std::vector<Printed> shown = f.printed(f.status());
        // The text up to where the detail goes in.
        std::string text = loadString(c.text);
        std::string prefix = text.substr(0, text.find('%'));
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Printed& p) { return p.text.starts_with(prefix); }));
        EXPECT_FALSE(f.connection->reconnectState().pending);
        EXPECT_FALSE(f.printedSomewhere("hunter2"));
        Lines sent = f.sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "CAP END"), 0);
    }
}

TEST(Sasl, WithoutSaslSetUpSaslIsNotAsked) {
    IrcFixture f;
    f.tree.at("server.0.sasl").setValue("");
    f.connect();
    f.forget();
    f.line(":irc.example.net CAP * LS :sasl");
    EXPECT_EQ(f.sent(), (Lines{"CAP END"}));
    // A stray AUTHENTICATE from the server asks nothing of the client.
    f.forget();
    f.line("AUTHENTICATE +");
    EXPECT_TRUE(f.sent().empty());
}

TEST(Sasl, OfferedMechanisms) {
    struct Case {
        const char* caps;
        const char* mechanism;
        bool offered;
    };
    const Case cases[] = {
        {"sasl", "PLAIN", true},           {"multi-prefix SASL=plain,external", "PLAIN", true},
        {"sasl=EXTERNAL", "PLAIN", false}, {"sasl=SCRAM-SHA-256,EXTERNAL", "EXTERNAL", true},
        {"saslx sasl-draft", "PLAIN", false}, {"", "PLAIN", false},
    };
    for (const Case& c : cases) EXPECT_EQ(saslOffers(c.caps, c.mechanism), c.offered) << c.caps;
}

TEST(Sasl, ThePasswordsAreStoredProtectedLikeTheServerPassword) {
    // The server password, the SASL password and the client certificate's file password.
    const std::pair<const char*, const char*> secrets[] = {
        {"server.0.pwd", "serverpass"}, {"server.0.sasl.pass", "hunter2"}, {"server.0.cert.pass", "pfx-secret"}};
    ConfigTree tree;
    tree.at("server.0.addr").setValue("irc.example.net");
    tree.at("server.0.cert").setValue("client.pfx");
    for (const auto& [key, plain] : secrets) tree.at(key).setValue(plain);
    ReversibleDataProtection service;
    ConfigTree copy;
    copy.assign(tree);
    EXPECT_EQ(protectServerPasswords(copy, service), 0);
    for (const auto& [key, plain] : secrets) {
        std::string stored = copy.value(key);
        EXPECT_TRUE(stored.starts_with(kProtectedPrefix)) << key;
        EXPECT_EQ(stored.find(plain), std::string::npos) << key;
    }
    // The certificate's name is no secret.
    EXPECT_EQ(copy.value("server.0.cert"), "client.pfx");
    unprotectServerPasswords(copy, service);
    for (const auto& [key, plain] : secrets) EXPECT_EQ(copy.value(key), plain) << key;
}

}  // namespace
}  // namespace selk

namespace selk {
namespace {

// The rules of SASL 3.1 and 3.2 a client must keep, each with the server's lines
// and everything the client sends after its registration lines.
struct SaslRule {
    const char* sentence;
    const char* wanted;
    bool tls;
    Lines server;
    Lines sent;
    bool connectedAfter;
};

TEST(SaslRules, EachRuleHoldsThroughTheConnection) {
    const std::string plain = "AUTHENTICATE " + encodeBase64(std::string("account\0account\0hunter2", 23));
    const SaslRule rules[] = {
        {"The client MUST enable the sasl capability before using the AUTHENTICATE command.", "plain", false,
         {":irc.example.net CAP * LS :sasl=PLAIN", "AUTHENTICATE +"},
         {"CAP REQ :sasl"}, true},
        {"The AUTHENTICATE command MUST be used before registration is complete (CAP END once the "
         "exchange is completed).", "plain", false,
         {":irc.example.net CAP * LS :sasl=PLAIN", ":irc.example.net CAP * ACK :sasl", "AUTHENTICATE +",
          ":irc.example.net 900 second second!selk@host account :You are now logged in as account",
          ":irc.example.net 903 second :SASL authentication successful"},
         {"CAP REQ :sasl", "AUTHENTICATE PLAIN", plain, "CAP END"}, true},
        {"Empty (zero-length) responses are sent as AUTHENTICATE +.", "external", true,
         {":irc.example.net CAP * LS :sasl=EXTERNAL", ":irc.example.net CAP * ACK :sasl", "AUTHENTICATE :+"},
         {"CAP REQ :sasl", "AUTHENTICATE EXTERNAL", "AUTHENTICATE +"}, true},
        {"If a client requires pre-authentication and is unable to obtain the sasl capability, then the "
         "client MUST disconnect (NAK).", "plain", false,
         {":irc.example.net CAP * LS :sasl", ":irc.example.net CAP * NAK :sasl"},
         {"CAP REQ :sasl", "QUIT :bye"}, false},
        {"... unable to obtain the sasl capability: MUST disconnect (not listed).", "scram-sha-256", false,
         {":irc.example.net CAP * LS :multi-prefix"},
         {"QUIT :bye"}, false},
        {"Clients MUST handle the case when there is no value for the sasl capability.", "scram-sha-256", false,
         {":irc.example.net CAP * LS :sasl", ":irc.example.net CAP * ACK :sasl"},
         {"CAP REQ :sasl", "AUTHENTICATE SCRAM-SHA-256"}, true},
        {"Clients MUST handle the case when the value contains one or more mechanisms they do not "
         "understand.", "auto", true,
         {":irc.example.net CAP * LS :sasl=FOO,DH-AES,PLAIN,BAR", ":irc.example.net CAP * ACK :sasl"},
         {"CAP REQ :sasl", "AUTHENTICATE PLAIN"}, true},
        {"Clients MUST handle the case when a mechanism they picked from the list turns out to be not "
         "available (auto goes on with the next).", "auto", true,
         {":irc.example.net CAP * LS :sasl", ":irc.example.net CAP * ACK :sasl",
          ":irc.example.net 908 second PLAIN,EXTERNAL :are available SASL mechanisms",
          ":irc.example.net 904 second :SASL authentication failed"},
         {"CAP REQ :sasl", "AUTHENTICATE SCRAM-SHA-256", "AUTHENTICATE PLAIN"}, true},
        {"... turns out to be not available (a chosen one: the link ends with the server's list).",
         "scram-sha-256", true,
         {":irc.example.net CAP * LS :sasl", ":irc.example.net CAP * ACK :sasl",
          ":irc.example.net 908 second PLAIN,EXTERNAL :are available SASL mechanisms",
          ":irc.example.net 904 second :SASL authentication failed"},
         {"CAP REQ :sasl", "AUTHENTICATE SCRAM-SHA-256", "QUIT :bye"}, false},
        {"auto sends no password in the clear: PLAIN alone on a plain link is not asked for.", "auto", false,
         {":irc.example.net CAP * LS :sasl=PLAIN,EXTERNAL"},
         {"QUIT :bye"}, false},
        {"If authentication fails, a 904 or 905 numeric will be sent (a wrong password is not tried again, "
         "nor another mechanism with it).", "auto", true,
         {":irc.example.net CAP * LS :sasl=PLAIN,SCRAM-SHA-256", ":irc.example.net CAP * ACK :sasl",
          "AUTHENTICATE +", ":irc.example.net 904 second :SASL authentication failed"},
         {}, false},
    };
    for (const SaslRule& rule : rules) {
        SCOPED_TRACE(rule.sentence);
        SaslServer f(rule.wanted);
        if (rule.tls) {
            // A TLS entry: the link's plan says so at connect.
            f.connection->disconnect();
            f.tree.at("server.0.tls").setValue("yes");
            f.connect();
        }
        f.forget();
        for (const std::string& line : rule.server) f.line(line);
        if (!rule.sent.empty()) {
            EXPECT_EQ(f.sent(), rule.sent);
        }
        EXPECT_EQ(f.connection->connected(), rule.connectedAfter);
        if (!rule.connectedAfter) {
            Lines sent = f.sent();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "CAP END"), 0);
            EXPECT_FALSE(f.connection->reconnectState().pending);
        }
    }
}

// The server's list goes into the reason, with the mechanism that was chosen.
TEST(SaslRules, AMechanismTheServerLacksIsNamedWithTheServersList) {
    SaslServer f("scram-sha-256");
    f.line(":irc.example.net CAP * LS :sasl=PLAIN,EXTERNAL");
    std::vector<Printed> shown = f.printed(f.status());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Printed& p) {
        return p.text.find("PLAIN,EXTERNAL") != std::string::npos && p.text.find("SCRAM-SHA-256") != std::string::npos;
    }));
}

}  // namespace
}  // namespace selk
