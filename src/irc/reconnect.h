#pragma once
// Coming back after a lost link. The wait before the next attempt starts at ten
// seconds and doubles after each loss up to ten minutes, with a little jitter so
// that many clients dropped together do not come back together; it starts over
// only after a registration that lasted a minute, so that a server that takes the
// client in and drops it at once is not hammered.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace selk {

inline constexpr uint32_t kReconnectFirstDelayMs = 10000;
inline constexpr uint32_t kReconnectMaxDelayMs = 600000;
inline constexpr uint32_t kReconnectSteadyMs = 60000;

// How a link came to its end, as far as coming back is concerned.
enum class LinkEnd : uint8_t {
    lost,      // the server, the network or a failure: come back
    byUser,    // disconnect, QUIT, a new connection the user asked for: stay away
    refused,   // a ban, a failed identification or certificate: coming back is pointless
};

struct ReconnectState {
    bool series = false;    // a link registered and was lost since the user last said otherwise
    bool pending = false;   // the countdown runs until due
    uint32_t due = 0;
    int server = 0;         // the server list entry the countdown connects to
    uint32_t nextDelayMs = kReconnectFirstDelayMs;
    bool registered = false;   // the link being ended had registered, at registeredAt
    uint32_t registeredAt = 0;
};

// The wait before the attempt after a loss at now, and the state's next wait
// doubled; jitter in [0, 1) adds up to a tenth of the wait.
uint32_t takeReconnectDelay(ReconnectState& state, uint32_t now, double jitter);

// One connection's series of links and the countdowns between them: how the
// coming end of the link is to be taken, and what follows each end.
class ReconnectSeries {
public:
    explicit ReconnectSeries(uint32_t seed) : jitter_(seed) {}

    // How the link's coming end is to be taken; lost unless said otherwise.
    void setLinkEnd(LinkEnd end) { linkEnd_ = end; }

    // What follows the end of a link (or of an attempt that never became one).
    struct AfterEnd {
        bool noReconnect = false;     // refused where coming back was wanted: say so
        std::optional<uint32_t> waitMs;   // the countdown started, with this wait
    };
    // The link ended at now; wanted is options.reconnect, server the entry the link
    // went to. The end's kind goes back to lost.
    AfterEnd linkEnded(bool wanted, uint32_t now, int server);
    // The user ends the series: true when a countdown was running.
    bool cancel();
    // Someone connects now: a running countdown has nothing left to do.
    void connecting() { state_.pending = false; }
    // On every tick: at the countdown's end, the server entry to connect to (once).
    std::optional<int> takeDue(uint32_t now);
    // The link registered at now: true when it follows a lost one, so that the open
    // channels are joined again.
    bool registered(uint32_t now);

    const ReconnectState& state() const { return state_; }

private:
    ReconnectState state_;
    LinkEnd linkEnd_ = LinkEnd::lost;
    std::minstd_rand jitter_;
};

// True when a server's ERROR text says the client is banned from it.
bool namesBan(std::string_view errorText);

}  // namespace selk
