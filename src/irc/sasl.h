#pragma once
// Identifying with SASL while registering, inside the capability negotiation
// (irc/cap_negotiation.h), when the server entry has SASL set up:
//
//   server.N.sasl        "plain", "external", "scram-sha-256",
//                        "ecdsa-nist256p-challenge" or "auto" (empty: no SASL)
//   server.N.sasl.user   the account name
//   server.N.sasl.pass   the password (PLAIN, SCRAM), kept protected in the file like server.N.pwd
//   server.N.sasl.key    the P-256 key file (ECDSA-NIST256P-CHALLENGE)
//
//   -> CAP LS 302, PASS, USER, NICK       <- CAP * LS [*] :caps (more lines while "*")
//   -> CAP REQ :sasl                      <- CAP * ACK :sasl
//   -> AUTHENTICATE PLAIN                 <- AUTHENTICATE +
//   -> AUTHENTICATE <base64, 400 a line>  <- 900, 903
//   -> CAP END                            (registration goes on: 001)
//
// "auto" takes SCRAM-SHA-256 when the server offers it, else PLAIN, but PLAIN only
// on a TLS link; a server that lists no mechanisms is tried with SCRAM first, and
// with PLAIN (over TLS) when it refuses SCRAM before any payload.
//
// A chosen mechanism the server does not list (CAP LS's sasl=..., or 908 after the
// mechanism was asked for) is not tried: the link ends with the server's list and
// the chosen one in the status window. 904-907, a NAK, no "sasl" among the
// capabilities, a SCRAM server whose signature is wrong, or no answer within 20 s
// end the link the same way, for good: a wrong password is not tried again and again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "irc/sasl_scram.h"

namespace selk {

class ServerConnection;
struct IrcMessage;

inline constexpr uint32_t kSaslAnswerLimitMs = 20000;
inline constexpr size_t kAuthenticateChunk = 400;
// A server payload longer than this (in base64) is not one any mechanism here reads.
inline constexpr size_t kServerPayloadLimit = 16384;

// Where one link's login stands and what its exchange has gathered. Each step of
// the login is a method; what goes out and what the user is shown stays with the
// functions below. A new link starts over with a new one.
class SaslLogin {
public:
    // The capability list is awaited, for the entry's choice in upper case (a
    // mechanism or "AUTO"), the login to end by the deadline (a tick count).
    void start(std::string wanted, uint32_t deadline);
    const std::string& wanted() const { return wanted_; }
    // The capability list is awaited: "sasl" is not requested yet.
    bool awaitingList() const { return phase_ == Phase::listing; }
    // "sasl" is requested, with the mechanisms to try, in order (never none).
    void requested(std::vector<std::string> candidates);
    bool awaitingAcknowledgement() const { return phase_ == Phase::requested; }
    // The server acknowledged "sasl": the first mechanism to ask for, whose exchange
    // begins; none when the request was not this login's.
    std::optional<std::string> acknowledged();
    // The server refused the mechanism before any payload went out for it: the next
    // one it still lists (its exchange begins), none when there is none.
    std::optional<std::string> nextAfterRefusal();
    // The mechanism being tried.
    const std::string& mechanism() const { return mechanism_; }

    // The login is asking a mechanism: AUTHENTICATE lines belong to it.
    bool authenticating() const { return phase_ == Phase::authenticating; }
    // What one AUTHENTICATE line's piece makes of the server's payload so far.
    enum class Gathered : uint8_t { partial, tooLong, whole };
    Gathered gather(std::string_view piece);
    // The whole payload (in base64), and the exchange's step it answers (0 first).
    std::string takePayload();
    int takeStep() { return step_++; }
    // A payload went out for the mechanism.
    void noteAnswered() { answered_ = true; }
    bool answeredBefore() const { return answered_; }
    // SCRAM's state for this exchange, and the server's signature was the right one.
    ScramState& scram() { return scram_; }
    void noteVerified() { verified_ = true; }
    bool verified() const { return verified_; }

    // The mechanisms 908 named, while the login is underway.
    void noteServerList(std::string_view list);
    const std::string& serverList() const { return serverList_; }
    // The server's list is known and lacks the mechanism being tried.
    bool serverLacksMechanism() const;

    // SASL holds the capability negotiation open: requested, not yet ended.
    bool busy() const { return phase_ == Phase::requested || phase_ == Phase::authenticating; }
    // From the capability list awaited to the login's end.
    bool underway() const { return phase_ != Phase::off && phase_ != Phase::done; }
    // The underway login's deadline has passed at now.
    bool overdue(uint32_t now) const;
    // The server confirmed the login (903).
    void succeeded() { phase_ = Phase::done; }
    bool done() const { return phase_ == Phase::done; }
    // The login is given up; nothing more belongs to it.
    void failed() { phase_ = Phase::off; }

private:
    enum class Phase : uint8_t { off, listing, requested, authenticating, done };
    // The exchange with the next untried mechanism begins: nothing gathered,
    // nothing answered; none when none is left.
    std::optional<std::string> beginNext();

    Phase phase_ = Phase::off;
    std::string wanted_;
    std::string mechanism_;
    std::vector<std::string> untried_;   // the mechanisms still to try, in order
    std::string serverList_;
    std::string incoming_;   // the server's payload so far, in base64
    int step_ = 0;           // payloads the server sent in this exchange
    bool answered_ = false;
    bool verified_ = false;
    ScramState scram_;
    uint32_t deadline_ = 0;
};

// The AUTHENTICATE lines that carry a payload: its base64 in pieces of 400 bytes,
// and "+" after a last piece of exactly 400 or for an empty payload.
std::vector<std::string> authenticateLines(std::string_view payload);
// The PLAIN payload: authorisation identity (the account itself), account and
// password, separated by NUL bytes.
std::string plainPayload(std::string_view account, std::string_view password);
// The mechanism a capability list's "sasl" offers for the one wanted ("sasl" with no
// value offers any); false when there is no "sasl" or it lists others only.
bool saslOffers(std::string_view capabilities, std::string_view mechanism);
// The value of a capability in a list ("" for one without a value); nullopt when
// it is not listed.
std::optional<std::string_view> capabilityValue(std::string_view capabilities, std::string_view name);
// The mechanisms to try, in order, for the entry's choice, the server's list ("":
// none given) and whether the link is TLS.
std::vector<std::string> saslCandidates(std::string_view wanted, std::string_view serverList, bool tls);

// After the socket's connect: true when the entry has SASL set up, and the
// capability list is then awaited.
bool startSasl(ServerConnection& connection);
// The capability list is complete: the value of its "sasl" (empty without one;
// none when not offered). True when "sasl" is to be requested; a link that wants
// SASL where the server offers nothing it may use ends here, with the reason.
bool saslWanted(ServerConnection& connection, std::optional<std::string_view> mechanisms);
// The server acknowledged or refused the request for "sasl".
void saslAcknowledged(ServerConnection& connection);
void saslRefused(ServerConnection& connection);
// SASL holds the capability negotiation open: requested, not yet ended.
bool saslBusy(const ServerConnection& connection);
// The link identifies with SASL and has not finished: from the capability list
// awaited to the login's end.
bool saslUnderway(const ServerConnection& connection);
void onAuthenticateMessage(ServerConnection& connection, const IrcMessage& message);
// The numerics 900-908.
void onSaslNumeric(ServerConnection& connection, int numeric, const IrcMessage& message);
// The server registered the client without a word on CAP.
void saslNotOffered(ServerConnection& connection);
// On every timer tick: a server that keeps the client waiting is left.
void checkSaslDeadline(ServerConnection& connection);

}  // namespace selk
