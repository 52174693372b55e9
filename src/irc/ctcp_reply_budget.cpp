#include "irc/ctcp_reply_budget.h"

namespace selk {

bool CtcpReplyBudget::take(uint32_t now) {
    if (count_ > 0) {
        // Differences of tick counts are taken modulo 2^32, across the wrap.
        uint32_t last = sent_[(next_ + kCtcpRepliesPerWindow - 1) % kCtcpRepliesPerWindow];
        if (now - last < kCtcpReplyGapMs) return false;
        if (count_ == kCtcpRepliesPerWindow && now - sent_[next_] < kCtcpReplyWindowMs) return false;
    }
    sent_[next_] = now;
    next_ = (next_ + 1) % kCtcpRepliesPerWindow;
    if (count_ < kCtcpRepliesPerWindow) ++count_;
    return true;
}

}  // namespace selk
