// Keepalive: a silent server is pinged once per interval and dropped when more
// pings than the maximum went unanswered. Any received byte resets both.
#include <string>

#include "chat/window_list.h"
#include "irc/server_connection.h"
#include "platform/platform.h"
#include "text/string_names.h"

namespace selk {
namespace {

using text::kTimingOut;   // "*** server timing out"

}  // namespace

void ServerConnection::resetKeepalive() {
    keepaliveDeadline_ = platform().clock->tickCount() + static_cast<uint32_t>(context_.pingIntervalMs);
    keepaliveCount_ = 0;
}

void ServerConnection::checkKeepalive() {
    if (!connected()) return;
    uint32_t now = platform().clock->tickCount();
    // The TLS handshake's own time limit runs on the same ticks.
    context_.socket->checkTime(now);
    if (!tickReached(now, keepaliveDeadline_)) return;
    // From the old deadline, so that a late timer does not stretch the period.
    keepaliveDeadline_ += static_cast<uint32_t>(context_.pingIntervalMs);
    int sent = keepaliveCount_++;
    ChatWindow* status = statusWindow();
    if (sent < context_.pingMaximum) {
        sendLine("PING " + std::to_string(static_cast<int32_t>(now)));
        if (context_.config->isYes("options.showpings") && status) status->printString(kMessageInternal, kTimingOut);
        return;
    }
    context_.host->setAttention();
    if (status) status->printString(kMessageInternal, kTimingOut);
    disconnect();
}

}  // namespace selk
