#include "irc/commands/scheduled_events.h"

#include "chat/cut_text.h"
#include "platform/clock.h"

namespace selk {

bool ScheduledEvents::schedule(std::string_view name, int32_t delayMs, uint32_t now) {
    if (name.empty()) return false;
    for (Slot& slot : slots_) {
        if (slot.due != 0) continue;
        slot.name = cutText(name, kScheduledNameLimit);
        slot.due = now + static_cast<uint32_t>(delayMs);
        // 0 would read as a free slot; one millisecond later keeps the event.
        if (slot.due == 0) slot.due = 1;
        return true;
    }
    return false;
}

void ScheduledEvents::runDue(uint32_t now, const std::function<void(const std::string&)>& fire) {
    // Taken before any runs: an event scheduled by one that runs now waits for the
    // next tick, even with no delay, so an event that schedules itself cannot spin.
    std::array<bool, kScheduledSlots> due{};
    for (size_t i = 0; i < kScheduledSlots; ++i) due[i] = slots_[i].due != 0 && tickReached(now, slots_[i].due);
    for (size_t i = 0; i < kScheduledSlots; ++i) {
        if (!due[i]) continue;
        // The slot stays busy while its event runs, so a !THROW inside it takes
        // another slot; the copy survives whatever the event schedules.
        std::string name = slots_[i].name;
        if (fire) fire(name);
        slots_[i].name.clear();
        slots_[i].due = 0;
    }
}

size_t ScheduledEvents::busy() const {
    size_t count = 0;
    for (const Slot& slot : slots_) count += slot.due != 0;
    return count;
}

}  // namespace selk
