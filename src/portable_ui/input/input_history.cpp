/*
 * Keeps sent lines in a ring that add fills and older and newer walk, with the cursor held between
 * oldest_ and next_.
 */
#include "portable_ui/input/input_history.h"

#include "text/utf8.h"

namespace selk {

void InputHistory::add(std::string_view utf8) {
    slots_[next_] = utf8ToUtf16(utf8);
    next_ = (next_ + 1) % kSlots;
    if (next_ == oldest_) oldest_ = (oldest_ + 1) % kSlots;
    cursor_ = next_;
    // In a full ring this slot still holds the line just dropped as the oldest.
    slots_[next_].clear();
}

void InputHistory::older() {
    if (cursor_ != oldest_) cursor_ = (cursor_ + kSlots - 1) % kSlots;
}

void InputHistory::newer() {
    if (cursor_ != next_) cursor_ = (cursor_ + 1) % kSlots;
}

InputHistory& inputHistory() {
    static InputHistory history;
    return history;
}

}  // namespace selk
