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

const CapOffer* findOffer(const CapState& s, std::string_view name) {
    for (const CapOffer& offer : s.offered)
        if (offer.name == name) return &offer;
    return nullptr;
}

void addOffer(CapState& s, CapOffer offer) {
    for (CapOffer& known : s.offered)
        if (known.name == offer.name) {
            known.value = std::move(offer.value);
            return;
        }
    s.offered.push_back(std::move(offer));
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
        ++c.caps().unanswered;
    }
}

// The list is complete: the wanted capabilities are requested, SASL's and STS's
// values handed on; without anything to wait for the negotiation ends.
void listComplete(ServerConnection& c) {
    CapState& s = c.caps();
    s.phase = CapPhase::requesting;
    std::vector<std::string_view> names;
    for (const CapOffer& offer : s.offered) names.push_back(offer.name);
    // A server that wants TLS is left for its TLS port before anything else.
    if (const CapOffer* sts = findOffer(s, "sts"); sts && offerSts(c, sts->value)) return;
    std::vector<std::string_view> wanted = wantedOf(c, names);
    for (std::string_view hooked : {std::string_view("sasl")}) {
        const CapOffer* offer = findOffer(s, hooked);
        std::optional<std::string_view> value;
        if (offer) value = offer->value;
        if (offerValue(c, hooked, value)) wanted.push_back(hooked);
        if (!c.connected()) return;   // SASL that cannot be had ends the link
    }
    sendRequests(c, wanted);
    endCapNegotiationIfDone(c);
}

// The answer to one REQ line: an ACK switches its capabilities on ("-name" off),
// a NAK leaves every one of them as it was.
void onAnswer(ServerConnection& c, std::string_view list, bool acknowledged) {
    CapState& s = c.caps();
    if (s.unanswered > 0) --s.unanswered;
    bool saslNamed = false;
    while (!list.empty()) {
        std::string_view word = takeUntil(list, ' ');
        bool off = word.starts_with('-');
        if (off) word.remove_prefix(1);
        if (word == "sasl") saslNamed = !off;
        std::optional<Cap> cap = capOfName(word);
        if (acknowledged && cap) s.set(*cap, !off);
    }
    if (saslNamed) {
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
        addOffer(c.caps(), std::move(offer));
    }
    if (c.caps().phase == CapPhase::listing) return;   // the complete list asks for it all
    sendRequests(c, wantedOf(c, std::vector<std::string_view>(names.begin(), names.end())));
}

// CAP DEL: gone, switched off without a word to the server. The STS policy stays
// whatever DEL says.
void onDel(ServerConnection& c, std::string_view list) {
    CapState& s = c.caps();
    while (!list.empty()) {
        std::string_view name = takeUntil(list, ' ');
        if (name == "sts") continue;
        std::erase_if(s.offered, [&](const CapOffer& offer) { return offer.name == name; });
        if (std::optional<Cap> cap = capOfName(name)) s.set(*cap, false);
    }
}

}  // namespace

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
    c.caps() = CapState{};
    c.caps().phase = CapPhase::listing;
    c.caps().deadline = now() + kCapAnswerLimitMs;
    c.sendLine("CAP LS 302");
}

// :srv CAP * LS * :multi-prefix sasl=PLAIN     (more to come)
// :srv CAP * LS :away-notify                   (the last line)
// :srv CAP me ACK :multi-prefix sasl   /   :srv CAP me NAK :multi-prefix sasl
// :srv CAP me NEW :batch   /   :srv CAP me DEL :away-notify
void onCapMessage(ServerConnection& c, const IrcMessage& m) {
    CapState& s = c.caps();
    if (s.phase == CapPhase::off) return;   // not asked for on this link
    std::string_view sub = m.param(2);
    bool more = m.param(3) == "*" && m.count >= 4;
    std::string_view list = more ? m.param(4) : m.param(3);
    if (equalsNoCase(sub, "LS")) {
        if (s.phase != CapPhase::listing) return;
        while (!list.empty())
            if (CapOffer offer = readOffer(takeUntil(list, ' ')); !offer.name.empty()) addOffer(s, std::move(offer));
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
    CapState& s = c.caps();
    if (s.phase != CapPhase::requesting || s.unanswered > 0 || saslBusy(c)) return;
    s.phase = CapPhase::ended;
    c.sendLine("CAP END");
}

bool capUnknownAtServer(ServerConnection& c, std::string_view command) {
    if (!equalsNoCase(command, "CAP") || c.caps().phase == CapPhase::off) return false;
    // The server registers the client as it would have without CAP.
    if (c.caps().phase == CapPhase::listing) c.caps().phase = CapPhase::off;
    return true;
}

void capRegistered(ServerConnection& c) {
    if (c.caps().phase == CapPhase::listing) c.caps().phase = CapPhase::off;
}

void checkCapDeadline(ServerConnection& c) {
    CapState& s = c.caps();
    if (s.phase != CapPhase::listing && s.phase != CapPhase::requesting) return;
    if (!c.linked() || !tickReached(now(), s.deadline)) return;
    // SASL keeps its own limit and ends the link when it passes.
    if (saslUnderway(c)) return;
    s.phase = CapPhase::ended;
    s.unanswered = 0;
    c.sendLine("CAP END");
}

}  // namespace selk
