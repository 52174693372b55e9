#pragma once
// The last sent lines of the input line: ten slots in a ring, of which the one
// that takes the next line is always empty, so nine lines can be recalled.
#include <array>
#include <string>
#include <string_view>

namespace selk {

class InputHistory {
public:
    static constexpr int kSlots = 10;

    // A sent line (UTF-8); the oldest goes when the ring is full. Browsing starts
    // again from the empty slot.
    void add(std::string_view utf8);
    // Up: one line further back, staying on the oldest.
    void older();
    // Down: one line forward, ending on the empty slot.
    void newer();
    const std::u16string& current() const { return slots_[cursor_]; }

    int oldest() const { return oldest_; }
    int next() const { return next_; }
    int cursor() const { return cursor_; }

private:
    std::array<std::u16string, kSlots> slots_;
    int oldest_ = 0;
    int next_ = 0;
    int cursor_ = 0;
};

// The program's one history; it outlives every input line window.
InputHistory& inputHistory();

}  // namespace selk
