#pragma once
// Capability negotiation, on every link. The client asks first and registers at
// once, so a server that knows no CAP registers it without waiting for anything:
//
//   -> CAP LS 302, PASS, USER, NICK
//   <- CAP * LS * :multi-prefix sasl=PLAIN        (more lines while "*")
//   <- CAP * LS :server-time sts=port=6697
//   -> CAP REQ :multi-prefix server-time sasl     (lines of at most 510 bytes)
//   <- CAP * ACK :multi-prefix server-time sasl   (or NAK: none of that line)
//   -> CAP END     once every REQ is answered and SASL is done or not wanted
//
// A server without CAP registers the client (001), or answers 421 for CAP, which
// is not shown. After registration CAP NEW offers more (asked for like the first
// ones) and CAP DEL takes some away. Whatever the server answers or keeps back,
// CAP END goes out within 20 s of the link's start.
//
// The capabilities whose values another part acts on (sasl, sts) are handed on in
// one place, capability by capability (offerValue in cap_negotiation.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

class ServerConnection;
struct IrcMessage;

inline constexpr uint32_t kCapAnswerLimitMs = 20000;
inline constexpr size_t kCapLineLimit = 510;   // a sent line without its CR LF

// The capabilities the client asks for when a server offers them.
enum class Cap : uint8_t {
    multiPrefix,
    userhostInNames,
    serverTime,
    messageTags,
    awayNotify,
    accountNotify,
    extendedJoin,
    chghost,
    inviteNotify,
    capNotify,
    batch,
    echoMessage,
    sasl,
    count,
};

// The capability's name on the wire.
std::string_view capName(Cap cap);
// The known capability of that name (names are exact: "znc.in/server-time" is not
// "server-time"); none for any other.
std::optional<Cap> capOfName(std::string_view name);

enum class CapPhase : uint8_t {
    off,          // no negotiation: not connected, or the server knows no CAP
    listing,      // CAP LS 302 sent, its lines coming
    requesting,   // REQ lines sent, answers or SASL awaited
    ended,        // CAP END sent
};

struct CapOffer {
    std::string name, value;
};

struct CapState {
    CapPhase phase = CapPhase::off;
    std::vector<CapOffer> offered;   // what the server lists, in its order; later wins
    uint32_t enabled = 0;            // bits of Cap
    int unanswered = 0;              // REQ lines without ACK or NAK yet
    uint32_t deadline = 0;

    bool has(Cap cap) const { return (enabled >> static_cast<unsigned>(cap)) & 1u; }
    void set(Cap cap, bool on) {
        const uint32_t bit = 1u << static_cast<unsigned>(cap);
        enabled = on ? enabled | bit : enabled & ~bit;
    }
};

// The REQ lines for the names, each "CAP REQ :a b c" of at most 510 bytes.
std::vector<std::string> capRequestLines(const std::vector<std::string_view>& names);

// After the socket's connect, before PASS/USER/NICK: CAP LS 302.
void startCapNegotiation(ServerConnection& connection);
// :server CAP <nick> LS|ACK|NAK|NEW|DEL|LIST [*] :list
void onCapMessage(ServerConnection& connection, const IrcMessage& message);
// SASL has ended (or was never asked for): CAP END when no REQ waits either.
void endCapNegotiationIfDone(ServerConnection& connection);
// 421 for a command the client sent: true when it was CAP, which a server without
// CAP answers so; nothing is shown for it.
bool capUnknownAtServer(ServerConnection& connection, std::string_view command);
// The server registered the client (001): a server that never answered CAP has none.
void capRegistered(ServerConnection& connection);
// On every timer tick: a server that keeps the negotiation open is sent CAP END.
void checkCapDeadline(ServerConnection& connection);

}  // namespace selk
