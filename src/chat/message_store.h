#pragma once
// The lines a chat window has printed, kept so that the window can be redrawn
// whole. Each holds its UTF-16 text, the local time it was printed at and its kind
// after highlighting. The texts are packed one after another into large blocks, so
// a line costs its text and a small record, not a buffer of the largest size.
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace selk {

// The calendar time in 16 bits per field, as the platform's record holds it.
struct StoredTime {
    uint16_t year = 0;
    uint8_t month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0;
    uint16_t milliseconds = 0;

    static StoredTime from(const CalendarTime& time);
    CalendarTime calendar() const;
};

struct StoredMessage {
    const char16_t* text = nullptr;
    uint16_t length = 0;           // at most 4095 units
    uint8_t kind = 0;
    StoredTime time;
    std::u16string_view view() const { return {text, length}; }
};

class MessageStore {
public:
    static constexpr size_t kMaxUnits = 4095;
    // Blocks start small, so a window with a few lines holds little, and double up to
    // the largest size.
    static constexpr size_t kFirstBlockUnits = 256;
    static constexpr size_t kBlockUnits = 32768;

    // Keeps at most kMaxUnits units of the text.
    const StoredMessage& append(std::u16string_view text, const CalendarTime& time, int kind);

    size_t size() const { return messages_.size(); }
    bool empty() const { return messages_.empty(); }
    const StoredMessage& operator[](size_t index) const { return messages_[index]; }
    auto begin() const { return messages_.begin(); }
    auto end() const { return messages_.end(); }

private:
    char16_t* reserve(size_t units);

    std::deque<StoredMessage> messages_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    size_t blockSize_ = 0;   // units of the last block
    size_t used_ = 0;        // units taken in it
};

}  // namespace selk
