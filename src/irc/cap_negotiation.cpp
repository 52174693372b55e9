#include "irc/cap_negotiation.h"

#include <array>

#include "irc/irc_message.h"
#include "irc/sasl.h"
#include "irc/server_connection.h"
#include "irc/sts_upgrade.h"
#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/take_items.h"

namespace selk {
namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Cap::count)> kCapNames = {
    "multi-prefix", "userhost-in-names", "server-time", "message-tags", "away-notify",
    "account-notify", "extended-join", "chghost", "invite-notify", "cap-notify",
    "batch", "echo-message", "sasl",
};

uint32_t now() { return platform().clock->tickCount(); }

// "name=value" or "name": the name and the value (empty without one).
CapOffer readOffer(std::string_view token) {
    size_t equals = token.find('=');
    if (equals == std::string_view::npos) return {std::string(token), {}};
    return {std::string(token.substr(0, equals)), std::string(token.substr(equals + 1))};
}

// A server's "sts" goes to the secure-transport part (irc/sts_upgrade.h); true when
// the link is being left for a TLS one. It is never requested: it is information,
// not a capability to switch on.
bool offerSts(ServerConnection& c, std::optional<std::string_view> value) {
    return value && takeStsOffer(c, "sts=" + std::string(*value));
}

// The one place where the values of the listed capabilities go to the parts that
// act on them, a call per capability, once the list is complete (with none for a
// capability the server does not offer). True when the capability is requested.
bool offerValue(ServerConnection& c, std::string_view name, std::optional<std::string_view> value) {
    if (name == "sasl") return saslWanted(c, value);
    return false;
}

// What of the offered names the client asks for: the known capabilities it has
// not got, sasl only when SASL says so.
std::vector<std::string_view> wantedOf(ServerConnection& c, const std::vector<std::string_view>& names) {
    std::vector<std::string_view> wanted;
    for (std::string_view name : names) {
        std::optional<Cap> cap = capOfName(name);
        if (!cap || *cap == Cap::sasl || c.caps().has(*cap)) continue;
        wanted.push_back(name);
    }
    return wanted;
}

void sendRequests(ServerConnection& c, const std::vector<std::string_view>& wanted) {
    for (const std::string& line : capRequestLines(wanted)) {
        if (!c.sendLine(line)) return;
        c.caps().noteRequest();
    }
}

// The list is complete: the wanted capabilities are requested, SASL's and STS's
// values handed on; without anything to wait for the negotiation ends.
void listComplete(ServerConnection& c) {
    CapNegotiation& s = c.caps();
    s.listComplete();
    // A server that wants TLS is left for its TLS port before anything else.
    if (const CapOffer* sts = s.offer("sts"); sts && offerSts(c, sts->value)) return;
    std::vector<std::string_view> wanted = wantedOf(c, s.offeredNames());
    for (std::string_view hooked : {std::string_view("sasl")}) {
        const CapOffer* offer = s.offer(hooked);
        std::optional<std::string_view> value;
        if (offer) value = offer->value;
        if (offerValue(c, hooked, value)) wanted.push_back(hooked);
        if (!c.connected()) return;   // SASL that cannot be had ends the link
    }
    sendRequests(c, wanted);
    endCapNegotiationIfDone(c);
}

// The answer to one REQ line; one that names "sasl" is SASL's too.
void onAnswer(ServerConnection& c, std::string_view list, bool acknowledged) {
    if (c.caps().takeAnswer(list, acknowledged)) {
        if (acknowledged) saslAcknowledged(c);
        else saslRefused(c);
        if (!c.connected()) return;
    }
    endCapNegotiationIfDone(c);
}

// CAP NEW: more is offered, and asked for as at the start.
void onNew(ServerConnection& c, std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        CapOffer offer = readOffer(takeUntil(list, ' '));
        if (offer.name.empty()) continue;
        // A policy the server changes: taken as at the start; a plain link is left.
        if (offer.name == "sts" && offerSts(c, offer.value)) return;
        names.push_back(offer.name);
        c.caps().addOffer(std::move(offer));
    }
    if (c.caps().listing()) return;   // the complete list asks for it all
    sendRequests(c, wantedOf(c, std::vector<std::string_view>(names.begin(), names.end())));
}

// CAP DEL: gone, switched off without a word to the server. The STS policy stays
// whatever DEL says.
void onDel(ServerConnection& c, std::string_view list) {
    while (!list.empty()) {
        std::string_view name = takeUntil(list, ' ');
        if (name != "sts") c.caps().withdraw(name);
    }
}

}  // namespace

void CapNegotiation::start(uint32_t deadline) {
    *this = CapNegotiation{};
    phase_ = Phase::listing;
    deadline_ = deadline;
}

void CapNegotiation::addOffer(CapOffer offer) {
    for (CapOffer& known : offered_)
        if (known.name == offer.name) {
            known.value = std::move(offer.value);
            return;
        }
    offered_.push_back(std::move(offer));
}

const CapOffer* CapNegotiation::offer(std::string_view name) const {
    for (const CapOffer& offer : offered_)
        if (offer.name == name) return &offer;
    return nullptr;
}

std::vector<std::string_view> CapNegotiation::offeredNames() const {
    std::vector<std::string_view> names;
    for (const CapOffer& offer : offered_) names.push_back(offer.name);
    return names;
}

void CapNegotiation::withdraw(std::string_view name) {
    std::erase_if(offered_, [&](const CapOffer& offer) { return offer.name == name; });
    if (std::optional<Cap> cap = capOfName(name)) set(*cap, false);
}

bool CapNegotiation::takeAnswer(std::string_view list, bool acknowledged) {
    if (unanswered_ > 0) --unanswered_;
    bool saslNamed = false;
    while (!list.empty()) {
        std::string_view word = takeUntil(list, ' ');
        bool off = word.starts_with('-');
        if (off) word.remove_prefix(1);
        if (word == "sasl") saslNamed = !off;
        std::optional<Cap> cap = capOfName(word);
        if (acknowledged && cap) set(*cap, !off);
    }
    return saslNamed;
}

bool CapNegotiation::overdue(uint32_t now) const {
    return (phase_ == Phase::listing || phase_ == Phase::requesting) && tickReached(now, deadline_);
}

std::string_view capName(Cap cap) { return kCapNames[static_cast<size_t>(cap)]; }

std::optional<Cap> capOfName(std::string_view name) {
    for (size_t i = 0; i < kCapNames.size(); ++i)
        if (kCapNames[i] == name) return static_cast<Cap>(i);
    return std::nullopt;
}

std::vector<std::string> capRequestLines(const std::vector<std::string_view>& names) {
    static constexpr std::string_view kHead = "CAP REQ :";
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view name : names) {
        if (kHead.size() + name.size() > kCapLineLimit) continue;   // no line could carry it
        if (!line.empty() && line.size() + 1 + name.size() > kCapLineLimit) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (line.empty()) line = kHead;
        else line += ' ';
        line += name;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void startCapNegotiation(ServerConnection& c) {
    c.caps().start(now() + kCapAnswerLimitMs);
    c.sendLine("CAP LS 302");
}

// :srv CAP * LS * :multi-prefix sasl=PLAIN     (more to come)
// :srv CAP * LS :away-notify                   (the last line)
// :srv CAP me ACK :multi-prefix sasl   /   :srv CAP me NAK :multi-prefix sasl
// :srv CAP me NEW :batch   /   :srv CAP me DEL :away-notify
void onCapMessage(ServerConnection& c, const IrcMessage& m) {
    CapNegotiation& s = c.caps();
    if (!s.active()) return;   // not asked for on this link
    std::string_view sub = m.param(2);
    bool more = m.param(3) == "*" && m.count >= 4;
    std::string_view list = more ? m.param(4) : m.param(3);
    if (equalsNoCase(sub, "LS")) {
        if (!s.listing()) return;
        while (!list.empty())
            if (CapOffer offer = readOffer(takeUntil(list, ' ')); !offer.name.empty()) s.addOffer(std::move(offer));
        if (!more) listComplete(c);
    } else if (equalsNoCase(sub, "ACK")) {
        onAnswer(c, list, true);
    } else if (equalsNoCase(sub, "NAK")) {
        onAnswer(c, list, false);
    } else if (equalsNoCase(sub, "NEW")) {
        onNew(c, list);
    } else if (equalsNoCase(sub, "DEL")) {
        onDel(c, list);
    }
}

void endCapNegotiationIfDone(ServerConnection& c) {
    if (!c.caps().mayEnd() || saslBusy(c)) return;
    c.caps().ended();
    c.sendLine("CAP END");
}

bool capUnknownAtServer(ServerConnection& c, std::string_view command) {
    if (!equalsNoCase(command, "CAP") || !c.caps().active()) return false;
    // The server registers the client as it would have without CAP.
    c.caps().serverHasNone();
    return true;
}

void capRegistered(ServerConnection& c) { c.caps().serverHasNone(); }

void checkCapDeadline(ServerConnection& c) {
    if (!c.linked() || !c.caps().overdue(now())) return;
    // SASL keeps its own limit and ends the link when it passes.
    if (saslUnderway(c)) return;
    c.caps().ended();
    c.sendLine("CAP END");
}

}  // namespace selk
