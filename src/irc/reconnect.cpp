#include "irc/reconnect.h"

#include <algorithm>
#include <cctype>

#include "platform/clock.h"

namespace selk {
namespace {

// How servers word a ban in their ERROR before they close the link.
constexpr std::string_view kBanWords[] = {"banned", "k-line", "g-line", "z-line", "d-line",
                                          "kline",  "gline",  "zline",  "dline",  "akill"};

bool containsFolded(std::string_view text, std::string_view word) {
    auto folded = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), folded) != text.end();
}

}  // namespace

uint32_t takeReconnectDelay(ReconnectState& state, uint32_t now, double jitter) {
    if (state.registered && static_cast<int32_t>(now - state.registeredAt) >= static_cast<int32_t>(kReconnectSteadyMs))
        state.nextDelayMs = kReconnectFirstDelayMs;
    uint32_t wait = std::min(state.nextDelayMs, kReconnectMaxDelayMs);
    jitter = std::clamp(jitter, 0.0, 0.999);
    wait += static_cast<uint32_t>(wait / 10 * jitter);
    state.nextDelayMs = std::min(state.nextDelayMs * 2, kReconnectMaxDelayMs);
    return wait;
}

ReconnectSeries::AfterEnd ReconnectSeries::linkEnded(bool wanted, uint32_t now, int server) {
    AfterEnd after;
    LinkEnd end = linkEnd_;
    linkEnd_ = LinkEnd::lost;
    if (end != LinkEnd::lost) {
        after.noReconnect = end == LinkEnd::refused && wanted && (state_.series || state_.registered);
        state_ = ReconnectState{};
        return after;
    }
    if (!state_.series || !wanted) {
        state_.registered = false;
        return after;
    }
    std::uniform_real_distribution<double> spread(0.0, 1.0);
    uint32_t wait = takeReconnectDelay(state_, now, spread(jitter_));
    state_.registered = false;
    state_.pending = true;
    state_.server = server;
    state_.due = now + wait;
    after.waitMs = wait;
    return after;
}

bool ReconnectSeries::cancel() {
    bool pending = state_.pending;
    state_ = ReconnectState{};
    return pending;
}

std::optional<int> ReconnectSeries::takeDue(uint32_t now) {
    if (!state_.pending || !tickReached(now, state_.due)) return std::nullopt;
    state_.pending = false;
    return state_.server;
}

bool ReconnectSeries::registered(uint32_t now) {
    bool rejoin = state_.series;
    state_.series = true;
    state_.registered = true;
    state_.registeredAt = now;
    return rejoin;
}

bool namesBan(std::string_view errorText) {
    return std::any_of(std::begin(kBanWords), std::end(kBanWords),
                       [&](std::string_view word) { return containsFolded(errorText, word); });
}

}  // namespace selk
