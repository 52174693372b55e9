#pragma once
// The events scheduled by !THROW: 32 slots, each a name and the tick count it is
// due at (0 marks a free slot). The main window holds the table from its creation
// to its destruction and runs the due ones on every timer tick.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace selk {

inline constexpr size_t kScheduledSlots = 32;
inline constexpr size_t kScheduledNameLimit = 127;

class ScheduledEvents {
public:
    // Takes the first free slot, lowest index first; false (and nothing kept) when
    // all are busy or the name is empty. The name is cut to 127 bytes.
    bool schedule(std::string_view name, int32_t delayMs, uint32_t now);
    // Every busy slot whose due time now has reached (compared across the 32-bit
    // wrap) is run with its name and then freed; events scheduled meanwhile wait
    // for the next call.
    void runDue(uint32_t now, const std::function<void(const std::string&)>& fire);

    size_t busy() const;
    const std::string& name(size_t slot) const { return slots_[slot].name; }
    uint32_t due(size_t slot) const { return slots_[slot].due; }

private:
    struct Slot {
        std::string name;
        uint32_t due = 0;
    };
    std::array<Slot, kScheduledSlots> slots_{};
};

}  // namespace selk
