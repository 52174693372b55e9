// Strict transport security through the real connection: each rule of the
// capability, the server's lines, and what the client does (sends, where it
// connects next, what the settings keep).
#include <gtest/gtest.h>

#include <algorithm>

#include "irc/connection_messages.h"
#include "irc/sasl.h"
#include "irc/sts_policy.h"
#include "platform/window_messages.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

using Lines = std::vector<std::string>;

// A plain entry (port 6667) for irc.example.net with SASL set up, so that the
// capabilities are listed on every link.
struct StsServer : IrcFixture {
    explicit StsServer(bool tls = false) {
        tree.at("options.reconnect").setValue("yes");
        tree.at("server.0.port").setValue(tls ? "6697" : "6667");
        tree.at("server.0.tls").setValue(tls ? "yes" : "no");
        tree.at("server.0.sasl").setValue("plain");
        tree.at("server.0.sasl.user").setValue("account");
        tree.at("server.0.sasl.pass").setValue("hunter2");
    }
    void caps(const std::string& list) { line(":irc.example.net CAP * LS :" + list); }
    bool sentAny(std::string_view start) {
        Lines lines = sent();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
    }
    void later(int seconds) { clock.utc.second += seconds; }   // the minutes and hours carry in utcSeconds
    std::optional<StsPolicy> policy() { return stsPolicyFor(tree, "irc.example.net", utcSeconds()); }
    // The link ends as a user's disconnect ends it.
    void leave() { connection->disconnectByUser(); }
};

TEST(Sts, APlainLinkToldToUseTlsIsClosedAndMadeAgainOverTlsAtOnce) {
    // "If the client is not already connected securely to the server at the
    // requested hostname, it MUST close the insecure connection and reconnect
    // securely on the stated port."
    StsServer f;
    f.connect();
    f.forget();
    f.caps("sasl=PLAIN sts=port=6697,duration=300");
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.sent(), (Lines{"QUIT :bye"}));
    EXPECT_EQ(f.host.connectCommands, 1);
    EXPECT_FALSE(f.connection->reconnectState().pending);
    // "non-securely connected clients MUST ignore [duration]": nothing is kept.
    EXPECT_FALSE(f.policy());
    EXPECT_EQ(f.tree.find("sts"), nullptr);

    // The connect command: the same entry, TLS on the stated port, decided before
    // the lookup (the secure session is made for it).
    f.connection->connect();
    EXPECT_TRUE(linkUsesTls(f.tree));
    EXPECT_EQ(linkPort(f.tree), 6697);
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    EXPECT_EQ(f.socket.connectedPort, 6697);
    // The upgrade is used once: the entry itself stays plain.
    EXPECT_EQ(f.tree.value("server.0.tls"), "no");
}

TEST(Sts, WhatAPlainLinkMustIgnore) {
    struct Case {
        const char* rule;
        const char* caps;
    };
    const Case cases[] = {
        {"non-securely connected clients MUST ignore [duration]", "sasl sts=duration=300"},
        {"the port MUST be a single port number", "sasl sts=port=66970"},
        {"the port MUST be a single port number", "sasl sts=port=6697x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caps);
        StsServer f;
        f.connect();
        f.forget();
        f.caps(c.caps);
        // The link goes on with its SASL request; nothing is kept.
        EXPECT_TRUE(f.connection->connected());
        EXPECT_EQ(f.sent(), (Lines{"CAP REQ :sasl"}));
        EXPECT_FALSE(f.policy());
    }
}

TEST(Sts, ATlsLinkKeepsThePolicyWithItsOwnPort) {
    // "Clients MUST ignore every token with a key that they don't understand";
    // a secure link's port "will be ignored": the policy's port is this link's.
    StsServer f(true);
    f.connect();
    f.forget();
    f.caps("sasl sts=duration=300,port=7000,preload,future=x");
    EXPECT_TRUE(f.connection->connected());
    // "Clients MUST NOT request this capability."
    EXPECT_EQ(f.sent(), (Lines{"CAP REQ :sasl"}));
    std::optional<StsPolicy> policy = f.policy();
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->port, 6697);
    EXPECT_EQ(policy->duration, 300);
    EXPECT_EQ(policy->expires, utcSeconds() + 300);
    EXPECT_EQ(f.tree.value("sts.0.host"), "irc.example.net");
}

TEST(Sts, WhileAPolicyHoldsAPlainConnectIsTlsBeforeAByteIsSent) {
    StsServer f(true);
    f.connect();
    f.caps("sasl sts=duration=300");
    f.leave();
    // The same host as a plain entry, in other letters, on the plain port.
    f.tree.at("server.0.addr").setValue("IRC.Example.NET");
    f.tree.at("server.0.port").setValue("6667");
    f.tree.at("server.0.tls").setValue("no");
    f.socket.clearSent();
    f.connection->connect();
    EXPECT_TRUE(linkUsesTls(f.tree));
    EXPECT_TRUE(f.socket.sent.empty());
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    EXPECT_EQ(f.socket.connectedPort, 6697);

    // "clients MUST refuse to connect if a secure connection cannot be established
    // to the server for any reason during the lifetime of the policy": after a
    // failed link the next one is TLS again, never plain.
    f.socket.connectError = kErrorConnRefused;
    f.connection->disconnect();
    f.connection->connect();
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    f.socket.connectError = 0;
    f.connection->connect();
    EXPECT_TRUE(linkUsesTls(f.tree));
    EXPECT_EQ(linkPort(f.tree), 6697);
}

TEST(Sts, ThePolicyIsRenewedRescheduledAndCleared) {
    StsServer f(true);
    f.connect();
    f.caps("sasl sts=duration=300");
    int64_t first = f.policy()->expires;

    // "Clients MUST reschedule the expiry time when closing connections": the end
    // moves to the close plus the duration.
    f.later(200);
    f.leave();
    EXPECT_EQ(f.policy()->expires, first + 200);

    // "Clients MUST reset the STS policy expiry time ... every time a valid
    // persistence policy with a duration key is received."
    f.connect();
    f.caps("sasl sts=duration=1000");
    EXPECT_EQ(f.policy()->duration, 1000);
    EXPECT_EQ(f.policy()->expires, utcSeconds() + 1000);

    // "Servers MUST NOT send CAP DEL to disable this capability, and clients MUST
    // ignore any attempts to do so."
    f.line(":irc.example.net CAP second DEL :sts");
    EXPECT_TRUE(f.policy());

    // "A duration value of 0 indicates an immediate expiry."
    f.leave();
    f.connect();
    f.caps("sasl sts=duration=0");
    EXPECT_FALSE(f.policy());
    EXPECT_EQ(f.tree.value("sts.0.host"), "");
}

TEST(Sts, AConnectThatFailsDoesNotKeepThePolicyAlive) {
    StsServer f(true);
    f.connect();
    f.caps("sasl sts=duration=300");
    f.leave();
    int64_t expires = f.policy()->expires;
    f.later(100);
    f.socket.connectError = kErrorConnRefused;
    f.connection->connect();
    handleLookupDone(*f.connection, f.socket.lookup, 0);
    EXPECT_FALSE(f.connection->connected());
    EXPECT_EQ(f.policy()->expires, expires);
}

TEST(Sts, AnEndedPolicyNoLongerUpgrades) {
    StsServer f(true);
    f.connect();
    f.caps("sasl sts=duration=60");
    f.leave();
    f.tree.at("server.0.port").setValue("6667");
    f.tree.at("server.0.tls").setValue("no");
    f.later(61);
    f.connection->connect();
    EXPECT_FALSE(linkUsesTls(f.tree));
    EXPECT_EQ(linkPort(f.tree), 6667);
}

TEST(Sts, ValuesAreReadKeyByKey) {
    struct Case {
        const char* value;
        std::optional<int> port;
        std::optional<int64_t> duration;
    };
    const Case cases[] = {
        {"port=6697,duration=300", 6697, 300},
        {"duration=0", std::nullopt, 0},
        {"port=6697,port=7000", 6697, std::nullopt},
        {"port=0", std::nullopt, std::nullopt},
        {"port=,duration=-1", std::nullopt, std::nullopt},
        {"preload,unknown=1,duration=99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        StsValue v = parseStsValue(c.value);
        EXPECT_EQ(v.port, c.port) << c.value;
        EXPECT_EQ(v.duration, c.duration) << c.value;
    }
}

}  // namespace
}  // namespace selk
