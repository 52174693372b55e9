#include "irc/sts_policy.h"

#include <charconv>
#include <chrono>
#include <utility>

#include "irc/server_list.h"
#include "platform/platform.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

constexpr int kMaxPort = 65535;
// Durations beyond this (about 300 years) are taken as this, so that adding never overflows.
constexpr int64_t kMaxDuration = int64_t(1) << 33;

template <typename Number>
std::optional<Number> plainNumber(std::string_view text) {
    Number n{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
    return n;
}

int64_t storedNumber(const ConfigNode* node) {
    if (!node) return 0;
    return plainNumber<int64_t>(node->value()).value_or(0);
}

// The entry under "sts" for the host, or nullptr.
const ConfigNode* entryFor(const ConfigTree& tree, std::string_view host) {
    const ConfigNode* list = tree.find("sts");
    if (!list || host.empty()) return nullptr;
    for (const std::unique_ptr<ConfigNode>& entry : list->children()) {
        const ConfigNode* name = entry->find(".host");
        if (name && equalsNoCase(name->value(), host)) return entry.get();
    }
    return nullptr;
}

ConfigNode* entryFor(ConfigTree& tree, std::string_view host) {
    return const_cast<ConfigNode*>(entryFor(std::as_const(tree), host));
}

}  // namespace

StsValue parseStsValue(std::string_view value) {
    StsValue out;
    bool portSeen = false, durationSeen = false;
    while (!value.empty()) {
        size_t comma = value.find(',');
        std::string_view token = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        size_t equals = token.find('=');
        std::string_view key = token.substr(0, equals);
        std::string_view text = equals == std::string_view::npos ? std::string_view() : token.substr(equals + 1);
        // A key given twice is not a value the server may send: the first one counts.
        if (key == "port" && !portSeen) {
            portSeen = true;
            std::optional<int> port = plainNumber<int>(text);
            if (port && *port >= 1 && *port <= kMaxPort) out.port = port;
        } else if (key == "duration" && !durationSeen) {
            durationSeen = true;
            std::optional<int64_t> duration = plainNumber<int64_t>(text);
            if (duration) out.duration = std::min(*duration, kMaxDuration);
        }
    }
    return out;
}

std::optional<StsPolicy> stsPolicyFor(const ConfigTree& tree, std::string_view host, int64_t now) {
    const ConfigNode* entry = entryFor(tree, host);
    if (!entry) return std::nullopt;
    StsPolicy policy;
    policy.port = static_cast<int>(storedNumber(entry->find(".port")));
    policy.duration = storedNumber(entry->find(".duration"));
    policy.expires = storedNumber(entry->find(".expires"));
    if (policy.port < 1 || policy.port > kMaxPort || policy.expires <= now) return std::nullopt;
    return policy;
}

void storeStsPolicy(ConfigTree& tree, std::string_view host, int port, int64_t duration, int64_t now) {
    if (duration <= 0) {
        clearStsPolicy(tree, host);
        return;
    }
    ConfigNode* entry = entryFor(tree, host);
    if (!entry) {
        // The first free number: a cleared policy's place is taken again.
        ConfigNode& list = tree.at("sts");
        int free = 0;
        for (const ConfigNode* taken; (taken = list.find("." + std::to_string(free) + ".host")) && !taken->value().empty();)
            ++free;
        entry = &list.at("." + std::to_string(free));
        entry->at(".host").setValue(std::string(host));
    }
    entry->at(".port").setInt(port);
    entry->at(".duration").setValue(std::to_string(duration));
    entry->at(".expires").setValue(std::to_string(now + duration));
}

void clearStsPolicy(ConfigTree& tree, std::string_view host) {
    // Emptied values are not written to the file: the policy is gone from it.
    if (ConfigNode* entry = entryFor(tree, host))
        for (const char* key : {".host", ".port", ".duration", ".expires"}) entry->at(key).setValue("");
}

void rescheduleStsPolicy(ConfigTree& tree, std::string_view host, int64_t now) {
    ConfigNode* entry = entryFor(tree, host);
    if (!entry) return;
    int64_t duration = storedNumber(entry->find(".duration"));
    if (duration > 0) entry->at(".expires").setValue(std::to_string(now + duration));
}

int64_t utcSeconds() {
    using namespace std::chrono;
    CalendarTime t = platform().clock->utcTime();
    sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} / static_cast<unsigned>(t.day);
    return day.time_since_epoch().count() * int64_t(86400) + t.hour * 3600 + t.minute * 60 + t.second;
}

LinkPlan planLink(ConfigTree& tree, int server, int64_t now) {
    LinkPlan plan;
    const std::string& host = tree.value(serverKey(server, "addr"));
    plan.tls = serverUsesTls(tree, server);
    plan.port = tree.at(serverKey(server, "port")).intValue();
    ConfigNode& upgrade = tree.at("volatile.stsupgrade");
    const char* why = "";
    if (!plan.tls && !host.empty() && equalsNoCase(upgrade.at(".host").value(), host)) {
        plan = {true, upgrade.at(".port").intValue(), true};
        why = "upgrade";
    } else if (!plan.tls) {
        if (std::optional<StsPolicy> policy = stsPolicyFor(tree, host, now)) {
            plan = {true, policy->port, true};
            why = "policy";
        }
    }
    tree.at("volatile").removeChild("stsupgrade");
    tree.at("volatile.link.tls").setValue(plan.tls ? "yes" : "no");
    tree.at("volatile.link.port").setInt(plan.port);
    tree.at("volatile.link.upgraded").setValue(why);
    return plan;
}

bool serverReachedOverTls(const ConfigTree& tree, int server, int64_t now) {
    return serverUsesTls(tree, server) || stsPolicyFor(tree, tree.value(serverKey(server, "addr")), now).has_value();
}

bool linkUsesTls(const ConfigTree& tree) { return equalsNoCase(tree.value("volatile.link.tls"), "yes"); }

int linkPort(const ConfigTree& tree) {
    const ConfigNode* port = tree.find("volatile.link.port");
    return port ? port->intValue() : 0;
}

void requestStsUpgrade(ConfigTree& tree, std::string_view host, int port) {
    tree.at("volatile.stsupgrade.host").setValue(std::string(host));
    tree.at("volatile.stsupgrade.port").setInt(port);
}

}  // namespace selk
