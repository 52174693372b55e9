#include "irc/sasl.h"

#include <algorithm>

#include "chat/window_list.h"
#include "irc/base64.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "platform/platform.h"

namespace selk {
namespace {

constexpr int kSaslNotOffered = 16745;   // "!!! сервер не предлагает вход через SASL (%s)"
constexpr int kSaslRefused = 16746;      // "!!! SASL: сервер отклонил вход: %s"
constexpr int kSaslNoAnswer = 16747;     // "!!! SASL: сервер не ответил за 20 с"
constexpr int kSaslLoggedIn = 16748;     // "*** SASL: %s"

uint32_t now() { return platform().clock->tickCount(); }

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

void fail(ServerConnection& c, int number, std::string_view detail) {
    c.sasl.phase = SaslPhase::off;
    if (ChatWindow* status = c.statusWindow()) {
        if (detail.empty()) status->printString(kMessageInternal, number);
        else status->printString(kMessageInternal, number, detail);
        status->printSeparator();
    }
    c.setLinkEnd(LinkEnd::refused);
    c.disconnect();
}

void endNegotiation(ServerConnection& c) {
    c.sasl.phase = SaslPhase::done;
    c.sendLine("CAP END");
}

}  // namespace

std::vector<std::string> authenticateLines(std::string_view payload) {
    std::string encoded = encodeBase64(payload);
    std::vector<std::string> lines;
    for (size_t at = 0; at < encoded.size(); at += kAuthenticateChunk)
        lines.push_back("AUTHENTICATE " + encoded.substr(at, kAuthenticateChunk));
    if (encoded.empty() || encoded.size() % kAuthenticateChunk == 0) lines.push_back("AUTHENTICATE +");
    return lines;
}

std::string plainPayload(std::string_view account, std::string_view password) {
    std::string payload(account);
    payload += '\0';
    payload += account;
    payload += '\0';
    payload += password;
    return payload;
}

bool saslOffers(std::string_view capabilities, std::string_view mechanism) {
    while (!capabilities.empty()) {
        size_t space = capabilities.find(' ');
        std::string_view token = capabilities.substr(0, space);
        capabilities = space == std::string_view::npos ? std::string_view() : capabilities.substr(space + 1);
        size_t equals = token.find('=');
        if (!sameWord(token.substr(0, equals), "sasl")) continue;
        if (equals == std::string_view::npos) return true;
        std::string_view values = token.substr(equals + 1);
        while (!values.empty()) {
            size_t comma = values.find(',');
            if (sameWord(values.substr(0, comma), mechanism)) return true;
            values = comma == std::string_view::npos ? std::string_view() : values.substr(comma + 1);
        }
        return false;
    }
    return false;
}

bool startSasl(ServerConnection& c) {
    c.sasl = SaslState{};
    ConfigTree& tree = c.config();
    int server = tree.at("volatile.server").intValue();
    std::string mechanism = upper(tree.value(serverKey(server, "sasl")));
    if (mechanism != "PLAIN" && mechanism != "EXTERNAL") return false;
    c.sasl.mechanism = mechanism;
    c.sasl.phase = SaslPhase::listing;
    c.sasl.deadline = now() + kSaslAnswerLimitMs;
    c.sendLine("CAP LS 302");
    return true;
}

// :srv CAP * LS * :multi-prefix sasl=PLAIN     (more to come)
// :srv CAP * LS :away-notify                   (the last line)
// :srv CAP me ACK :sasl   /   :srv CAP me NAK :sasl
void onCapMessage(ServerConnection& c, const IrcMessage& m) {
    SaslState& s = c.sasl;
    std::string_view sub = m.param(2);
    if (sameWord(sub, "LS") && s.phase == SaslPhase::listing) {
        bool more = m.param(3) == "*" && !m.param(4).empty();
        std::string_view list = more ? m.param(4) : m.param(3);
        if (!s.offered.empty()) s.offered += ' ';
        s.offered += list;
        if (more) return;
        if (!saslOffers(s.offered, s.mechanism)) {
            fail(c, kSaslNotOffered, s.mechanism);
            return;
        }
        s.phase = SaslPhase::requested;
        c.sendLine("CAP REQ :sasl");
    } else if (sameWord(sub, "ACK") && s.phase == SaslPhase::requested) {
        s.phase = SaslPhase::authenticating;
        c.sendLine("AUTHENTICATE " + s.mechanism);
    } else if (sameWord(sub, "NAK") && s.phase == SaslPhase::requested) {
        fail(c, kSaslNotOffered, s.mechanism);
    }
}

// AUTHENTICATE +   (or AUTHENTICATE :+): the server waits for the payload.
void onAuthenticateMessage(ServerConnection& c, const IrcMessage& m) {
    if (c.sasl.phase != SaslPhase::authenticating || m.param(1) != "+") return;
    ConfigTree& tree = c.config();
    int server = tree.at("volatile.server").intValue();
    std::string payload;
    // EXTERNAL takes the identity from the link's client certificate: nothing to send.
    if (c.sasl.mechanism == "PLAIN")
        payload = plainPayload(tree.value(serverKey(server, "sasl.user")), tree.value(serverKey(server, "sasl.pass")));
    for (const std::string& line : authenticateLines(payload)) c.sendLine(line);
}

void onSaslNumeric(ServerConnection& c, int numeric, const IrcMessage& m) {
    // The last parameter is the server's wording.
    std::string_view said = m.param(m.count);
    switch (numeric) {
    case 900:
        if (ChatWindow* status = c.statusWindow()) status->printString(kMessageInternal, kSaslLoggedIn, said);
        break;
    case 903:
        if (c.sasl.phase == SaslPhase::authenticating) endNegotiation(c);
        break;
    case 902:
    case 904:
    case 905:
    case 906:
    case 907:
        if (c.sasl.phase != SaslPhase::off && c.sasl.phase != SaslPhase::done) fail(c, kSaslRefused, said);
        break;
    default: break;
    }
}

void saslNotOffered(ServerConnection& c) { fail(c, kSaslNotOffered, c.sasl.mechanism); }

void checkSaslDeadline(ServerConnection& c) {
    SaslPhase phase = c.sasl.phase;
    if (phase == SaslPhase::off || phase == SaslPhase::done || !c.connected()) return;
    if (!tickReached(now(), c.sasl.deadline)) return;
    fail(c, kSaslNoAnswer, {});
}

}  // namespace selk
