#include "irc/reconnect.h"

#include <algorithm>
#include <cctype>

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

bool namesBan(std::string_view errorText) {
    return std::any_of(std::begin(kBanWords), std::end(kBanWords),
                       [&](std::string_view word) { return containsFolded(errorText, word); });
}

}  // namespace selk
