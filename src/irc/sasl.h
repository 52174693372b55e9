#pragma once
// Identifying with SASL while registering. Only a server entry with SASL set up
// negotiates capabilities; every other link registers exactly as before:
//
//   server.N.sasl        "plain" or "external" (empty: no SASL)
//   server.N.sasl.user   the account name (PLAIN)
//   server.N.sasl.pass   the password (PLAIN), kept protected in the file like server.N.pwd
//
//   -> CAP LS 302, PASS, USER, NICK       <- CAP * LS [*] :caps (more lines while "*")
//   -> CAP REQ :sasl                      <- CAP * ACK :sasl
//   -> AUTHENTICATE PLAIN                 <- AUTHENTICATE +
//   -> AUTHENTICATE <base64, 400 a line>  <- 900, 903
//   -> CAP END                            (registration goes on: 001)
//
// 904-907, a NAK, no "sasl" among the capabilities, or no answer within 20 s end
// the link with the reason in the status window, for good: a wrong password is
// not tried again and again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

class ServerConnection;
struct IrcMessage;

inline constexpr uint32_t kSaslAnswerLimitMs = 20000;
inline constexpr size_t kAuthenticateChunk = 400;

enum class SaslPhase : uint8_t { off, listing, requested, authenticating, done };

struct SaslState {
    SaslPhase phase = SaslPhase::off;
    std::string mechanism;   // "PLAIN" or "EXTERNAL"
    std::string offered;     // the capabilities listed so far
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

// After the socket's connect: CAP LS 302 when the entry has SASL set up; true then.
bool startSasl(ServerConnection& connection);
void onCapMessage(ServerConnection& connection, const IrcMessage& message);
void onAuthenticateMessage(ServerConnection& connection, const IrcMessage& message);
// The numerics 900-908.
void onSaslNumeric(ServerConnection& connection, int numeric, const IrcMessage& message);
// The server registered the client without a word on CAP.
void saslNotOffered(ServerConnection& connection);
// On every timer tick: a server that keeps the client waiting is left.
void checkSaslDeadline(ServerConnection& connection);

}  // namespace selk
