#pragma once
// How many CTCP replies the client sends. A server ends the link of a client that
// sends too much, and every user in a shared channel can ask: without a limit, a
// flood of requests would make the client flood the server in turn. So, whoever
// asks, at most one reply goes out a second and at most four in any 20 seconds;
// a request beyond that is shown but not answered.
#include <array>
#include <cstddef>
#include <cstdint>

namespace selk {

inline constexpr uint32_t kCtcpReplyGapMs = 1000;
inline constexpr size_t kCtcpRepliesPerWindow = 4;
inline constexpr uint32_t kCtcpReplyWindowMs = 20000;

class CtcpReplyBudget {
public:
    // True when a reply may go at this tick count, which is then counted; false when
    // it is to be dropped.
    bool take(uint32_t now);

private:
    std::array<uint32_t, kCtcpRepliesPerWindow> sent_{};   // the last replies' ticks, oldest at next_
    size_t count_ = 0;
    size_t next_ = 0;
};

}  // namespace selk
