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

enum class SaslPhase : uint8_t { off, listing, requested, authenticating, done };

struct SaslState {
    SaslPhase phase = SaslPhase::off;
    std::string wanted;      // the entry's choice in upper case: a mechanism or "AUTO"
    std::string mechanism;   // the one being tried
    std::vector<std::string> untried;   // auto: the mechanisms still to try, in order
    std::string serverList;  // the mechanisms 908 named
    std::string incoming;    // the server's payload so far, in base64
    int step = 0;            // payloads the server sent in this exchange
    bool answered = false;   // a payload went out for the mechanism
    bool verified = false;   // SCRAM: the server's signature was the right one
    ScramState scram;
    uint32_t deadline = 0;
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
