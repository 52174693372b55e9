#include "irc/sasl.h"

#include <algorithm>
#include <utility>

#include "chat/window_list.h"
#include "irc/base64.h"
#include "irc/cap_negotiation.h"
#include "irc/sasl_ecdsa.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "irc/sts_policy.h"
#include "irc/sts_upgrade.h"
#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/string_names.h"
#include "text/take_items.h"

namespace selk {
namespace {

using text::kSaslNotOffered;        // "!!! сервер не предлагает вход через SASL (%s)"
using text::kSaslRefused;           // "!!! SASL: сервер отклонил вход: %s"
using text::kSaslNoAnswer;          // "!!! SASL: сервер не ответил за 20 с"
using text::kSaslLoggedIn;          // "*** SASL: %s"
using text::kSaslOtherMechanisms;   // "!!! SASL: сервер предлагает %s, но не %s..."
using text::kSaslBadSignature;      // "!!! SASL SCRAM: подпись сервера неверна..."
using text::kSaslBadMessage;        // "!!! SASL %s: ответ сервера не по протоколу..."
using text::kSaslNothingToUse;      // "!!! SASL auto: нет подходящего способа входа (...%s...)"
using text::kSaslKeyUnreadable;     // "!!! SASL ECDSA: ключ %s не читается..."

constexpr std::string_view kPlain = "PLAIN", kExternal = "EXTERNAL", kScram = "SCRAM-SHA-256",
                           kEcdsa = "ECDSA-NIST256P-CHALLENGE", kAuto = "AUTO";

uint32_t now() { return platform().clock->tickCount(); }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

// Whether a comma-separated list names the word.
bool listNames(std::string_view list, std::string_view word) {
    while (!list.empty())
        if (equalsNoCase(takeUntil(list, ','), word)) return true;
    return false;
}

std::string entryValue(ServerConnection& c, std::string_view name) {
    ConfigTree& tree = c.config();
    return tree.value(serverKey(tree.at("volatile.server").intValue(), name));
}

void fail(ServerConnection& c, int number, std::string_view detail, std::string_view second = {}) {
    c.sasl().failed();
    if (ChatWindow* status = c.statusWindow()) {
        if (!second.empty()) status->printString(kMessageInternal, number, detail, second);
        else if (!detail.empty()) status->printString(kMessageInternal, number, detail);
        else status->printString(kMessageInternal, number);
        status->printSeparator();
    }
    c.setLinkEnd(LinkEnd::refused);
    c.disconnect();
}

// The login is given up from our side: the server hears "*" before the link ends.
void abortLogin(ServerConnection& c, int number, std::string_view detail = {}) {
    c.sendLine("AUTHENTICATE *");
    fail(c, number, detail);
}

void endNegotiation(ServerConnection& c) {
    c.sasl().succeeded();
    endCapNegotiationIfDone(c);
}

void sendPayload(ServerConnection& c, std::string_view payload) {
    c.sasl().noteAnswered();
    for (const std::string& line : authenticateLines(payload)) c.sendLine(line);
}

// The exchange with the login's mechanism begins: the server is asked for it.
void askForMechanism(ServerConnection& c) { c.sendLine("AUTHENTICATE " + c.sasl().mechanism()); }

// One mechanism's answer to the server's payload (decoded); each ends the login
// itself when the exchange cannot go on.
using Respond = void (*)(ServerConnection&, std::string_view challenge, int step);

void respondPlain(ServerConnection& c, std::string_view, int step) {
    if (step != 0) return abortLogin(c, kSaslBadMessage, kPlain);
    sendPayload(c, plainPayload(entryValue(c, "sasl.user"), entryValue(c, "sasl.pass")));
}

// EXTERNAL takes the identity from the link's client certificate: nothing to send.
void respondExternal(ServerConnection& c, std::string_view, int step) {
    if (step != 0) return abortLogin(c, kSaslBadMessage, kExternal);
    sendPayload(c, {});
}

void respondScram(ServerConnection& c, std::string_view challenge, int step) {
    SaslLogin& s = c.sasl();
    if (step == 0) {
        std::optional<std::string> random = platform().crypto->randomBytes(kScramNonceBytes);
        if (!random) return abortLogin(c, kSaslBadMessage, kScram);
        sendPayload(c, scramClientFirst(s.scram(), entryValue(c, "sasl.user"), encodeBase64(*random)));
    } else if (step == 1) {
        ScramFinal final = scramClientFinal(s.scram(), challenge, entryValue(c, "sasl.pass"));
        if (final.error != ScramError::none) return abortLogin(c, kSaslBadMessage, kScram);
        sendPayload(c, final.message);
    } else if (step == 2) {
        ScramError verdict = scramCheckServerFinal(s.scram(), challenge);
        if (verdict == ScramError::badSignature) return abortLogin(c, kSaslBadSignature);
        if (verdict != ScramError::none) return abortLogin(c, kSaslBadMessage, kScram);
        s.noteVerified();
        sendPayload(c, {});
    } else {
        abortLogin(c, kSaslBadMessage, kScram);
    }
}

void respondEcdsa(ServerConnection& c, std::string_view challenge, int step) {
    if (step == 0) return sendPayload(c, entryValue(c, "sasl.user"));
    if (step != 1) return abortLogin(c, kSaslBadMessage, kEcdsa);
    std::string path = entryValue(c, "sasl.key");
    std::optional<std::string> pem = readWholeFile(*platform().files, path, FileMode::read);
    std::optional<P256Key> key = pem ? readP256Key(*pem) : std::nullopt;
    if (!key) return abortLogin(c, kSaslKeyUnreadable, path.empty() ? std::string("server.N.sasl.key") : path);
    std::optional<std::string> signature = answerEcdsaChallenge(*key, challenge);
    if (!signature) return abortLogin(c, kSaslBadMessage, kEcdsa);
    sendPayload(c, *signature);
}

struct Mechanism {
    std::string_view name;
    Respond respond;
};
constexpr Mechanism kMechanisms[] = {
    {kPlain, respondPlain},
    {kExternal, respondExternal},
    {kScram, respondScram},
    {kEcdsa, respondEcdsa},
};

const Mechanism* findMechanism(std::string_view name) {
    for (const Mechanism& m : kMechanisms)
        if (m.name == name) return &m;
    return nullptr;
}

// What the server lists, for the user: its mechanisms, or the capability itself.
std::string shownList(std::string_view list) { return list.empty() ? std::string("sasl") : std::string(list); }

}  // namespace

void SaslLogin::start(std::string wanted, uint32_t deadline) {
    *this = SaslLogin{};
    wanted_ = std::move(wanted);
    phase_ = Phase::listing;
    deadline_ = deadline;
}

void SaslLogin::requested(std::vector<std::string> candidates) {
    untried_ = std::move(candidates);
    phase_ = Phase::requested;
}

std::optional<std::string> SaslLogin::beginNext() {
    if (untried_.empty()) return std::nullopt;
    mechanism_ = std::move(untried_.front());
    untried_.erase(untried_.begin());
    incoming_.clear();
    step_ = 0;
    answered_ = verified_ = false;
    return mechanism_;
}

std::optional<std::string> SaslLogin::acknowledged() {
    if (phase_ != Phase::requested || untried_.empty()) return std::nullopt;
    phase_ = Phase::authenticating;
    return beginNext();
}

std::optional<std::string> SaslLogin::nextAfterRefusal() {
    if (phase_ != Phase::authenticating || answered_) return std::nullopt;
    while (!untried_.empty() && !serverList_.empty() && !listNames(serverList_, untried_.front()))
        untried_.erase(untried_.begin());
    return beginNext();
}

SaslLogin::Gathered SaslLogin::gather(std::string_view piece) {
    if (piece != "+") incoming_ += piece;
    if (incoming_.size() > kServerPayloadLimit) return Gathered::tooLong;
    if (piece != "+" && piece.size() == kAuthenticateChunk) return Gathered::partial;
    return Gathered::whole;
}

std::string SaslLogin::takePayload() { return std::exchange(incoming_, {}); }

void SaslLogin::noteServerList(std::string_view list) {
    if (underway()) serverList_ = list;
}

bool SaslLogin::serverLacksMechanism() const { return !serverList_.empty() && !listNames(serverList_, mechanism_); }

bool SaslLogin::overdue(uint32_t now) const { return underway() && tickReached(now, deadline_); }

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

std::optional<std::string_view> capabilityValue(std::string_view capabilities, std::string_view name) {
    while (!capabilities.empty()) {
        size_t space = capabilities.find(' ');
        std::string_view token = capabilities.substr(0, space);
        capabilities = space == std::string_view::npos ? std::string_view() : capabilities.substr(space + 1);
        size_t equals = token.find('=');
        if (!equalsNoCase(token.substr(0, equals), name)) continue;
        return equals == std::string_view::npos ? std::string_view() : token.substr(equals + 1);
    }
    return std::nullopt;
}

bool saslOffers(std::string_view capabilities, std::string_view mechanism) {
    std::optional<std::string_view> value = capabilityValue(capabilities, "sasl");
    return value && (value->empty() || listNames(*value, mechanism));
}

std::vector<std::string> saslCandidates(std::string_view wanted, std::string_view serverList, bool tls) {
    std::vector<std::string> out;
    auto offered = [&](std::string_view m) { return serverList.empty() || listNames(serverList, m); };
    if (wanted == kAuto) {
        if (offered(kScram)) out.emplace_back(kScram);
        // A password in the clear only over TLS.
        if (tls && offered(kPlain)) out.emplace_back(kPlain);
    } else if (offered(wanted)) {
        out.emplace_back(wanted);
    }
    return out;
}

bool startSasl(ServerConnection& c) {
    c.sasl() = SaslLogin{};
    std::string wanted = upper(entryValue(c, "sasl"));
    if (wanted != kAuto && !findMechanism(wanted)) return false;
    c.sasl().start(std::move(wanted), now() + kSaslAnswerLimitMs);
    return true;
}

bool saslWanted(ServerConnection& c, std::optional<std::string_view> mechanisms) {
    SaslLogin& s = c.sasl();
    if (!s.awaitingList()) return false;
    if (!mechanisms) {
        fail(c, kSaslNotOffered, s.wanted());
        return false;
    }
    std::vector<std::string> candidates = saslCandidates(s.wanted(), *mechanisms, linkUsesTls(c.config()));
    if (candidates.empty()) {
        if (s.wanted() == kAuto) fail(c, kSaslNothingToUse, shownList(*mechanisms));
        else fail(c, kSaslOtherMechanisms, shownList(*mechanisms), s.wanted());
        return false;
    }
    s.requested(std::move(candidates));
    return true;
}

void saslAcknowledged(ServerConnection& c) {
    if (c.sasl().acknowledged()) askForMechanism(c);
}

void saslRefused(ServerConnection& c) {
    if (c.sasl().awaitingAcknowledgement()) fail(c, kSaslNotOffered, c.sasl().wanted());
}

bool saslBusy(const ServerConnection& c) { return c.sasl().busy(); }

bool saslUnderway(const ServerConnection& c) { return c.sasl().underway(); }

// AUTHENTICATE +   (or AUTHENTICATE :+): the server waits for the next payload.
// AUTHENTICATE <base64>: a piece of the server's payload; 400 bytes mean more.
void onAuthenticateMessage(ServerConnection& c, const IrcMessage& m) {
    SaslLogin& s = c.sasl();
    if (!s.authenticating()) return;
    SaslLogin::Gathered gathered = s.gather(m.param(1));
    if (gathered == SaslLogin::Gathered::tooLong) return abortLogin(c, kSaslBadMessage, s.mechanism());
    if (gathered == SaslLogin::Gathered::partial) return;
    std::optional<std::string> challenge = decodeBase64(s.takePayload());
    const Mechanism* mechanism = findMechanism(s.mechanism());
    if (!challenge || !mechanism) return abortLogin(c, kSaslBadMessage, s.mechanism());
    mechanism->respond(c, *challenge, s.takeStep());
}

void onSaslNumeric(ServerConnection& c, int numeric, const IrcMessage& m) {
    SaslLogin& s = c.sasl();
    // The last parameter is the server's wording.
    std::string_view said = m.param(m.count);
    bool open = s.underway();
    switch (numeric) {
    case 900:
        if (ChatWindow* status = c.statusWindow()) status->printString(kMessageInternal, kSaslLoggedIn, said);
        break;
    case 903:
        if (!s.authenticating()) break;
        // A SCRAM server that has not proved it knows the password is not the one
        // the account belongs to.
        if (s.mechanism() == kScram && !s.verified()) return abortLogin(c, kSaslBadSignature);
        endNegotiation(c);
        break;
    // :srv 908 me PLAIN,EXTERNAL :are available SASL mechanisms
    case 908:
        if (m.count >= 3) s.noteServerList(m.param(2));
        break;
    case 904:
    case 905:
        if (!open) break;
        // A mechanism refused before any payload may be one the server lacks:
        // auto goes on with the next one it still has.
        if (s.authenticating() && !s.answeredBefore()) {
            if (s.nextAfterRefusal()) return askForMechanism(c);
            if (s.serverLacksMechanism()) {
                if (s.wanted() == kAuto) return fail(c, kSaslNothingToUse, s.serverList());
                return fail(c, kSaslOtherMechanisms, s.serverList(), s.mechanism());
            }
        }
        fail(c, kSaslRefused, said);
        break;
    case 902:
    case 906:
    case 907:
        if (open) fail(c, kSaslRefused, said);
        break;
    default: break;
    }
}

void saslNotOffered(ServerConnection& c) { fail(c, kSaslNotOffered, c.sasl().wanted()); }

void checkSaslDeadline(ServerConnection& c) {
    if (c.connected() && c.sasl().overdue(now())) fail(c, kSaslNoAnswer, {});
}

}  // namespace selk
