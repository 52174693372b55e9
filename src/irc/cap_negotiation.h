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

struct CapOffer {
    std::string name, value;
};

// Where one link's negotiation stands, what the server offers and what is switched
// on. Each step is a method; the lines that go out stay with the functions below. A
// new link starts over with a new one.
class CapNegotiation {
public:
    // CAP LS 302 went out: the list is awaited, the negotiation to end by the
    // deadline (a tick count).
    void start(uint32_t deadline);
    // A negotiation was begun on this link and the server did not turn out to know no CAP.
    bool active() const { return phase_ != Phase::off; }
    // The server's CAP LS lines are coming.
    bool listing() const { return phase_ == Phase::listing; }
    // The server knows no CAP (421, or 001 while its list was awaited): a
    // negotiation still listing is over without CAP END.
    void serverHasNone() {
        if (phase_ == Phase::listing) phase_ = Phase::off;
    }

    // What the server lists, in its order; a name offered again takes its later value.
    void addOffer(CapOffer offer);
    const CapOffer* offer(std::string_view name) const;
    std::vector<std::string_view> offeredNames() const;
    // CAP DEL: the offer is gone and the capability off.
    void withdraw(std::string_view name);
    // The complete list is in: requests and their answers follow.
    void listComplete() { phase_ = Phase::requesting; }

    // Switched on by an ACK.
    bool has(Cap cap) const { return (enabled_ >> static_cast<unsigned>(cap)) & 1u; }
    // A REQ line went out.
    void noteRequest() { ++unanswered_; }
    // The answer to one REQ line (ACK switches its capabilities on, "-name" off; NAK
    // changes nothing): true when it names "sasl" (not "-sasl").
    bool takeAnswer(std::string_view list, bool acknowledged);
    // Every REQ is answered while requesting: CAP END may go out once SASL is done.
    bool mayEnd() const { return phase_ == Phase::requesting && unanswered_ == 0; }
    // The deadline passed at now with the negotiation open.
    bool overdue(uint32_t now) const;
    // CAP END went out; answers still missing are no longer awaited.
    void ended() {
        phase_ = Phase::ended;
        unanswered_ = 0;
    }

private:
    enum class Phase : uint8_t {
        off,          // no negotiation: not connected, or the server knows no CAP
        listing,      // CAP LS 302 sent, its lines coming
        requesting,   // REQ lines sent, answers or SASL awaited
        ended,        // CAP END sent
    };
    void set(Cap cap, bool on) {
        const uint32_t bit = 1u << static_cast<unsigned>(cap);
        enabled_ = on ? enabled_ | bit : enabled_ & ~bit;
    }

    Phase phase_ = Phase::off;
    std::vector<CapOffer> offered_;
    uint32_t enabled_ = 0;   // bits of Cap
    int unanswered_ = 0;     // REQ lines without ACK or NAK yet
    uint32_t deadline_ = 0;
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
