#include "chat/message_store.h"

#include <algorithm>

namespace selk {

StoredTime StoredTime::from(const CalendarTime& t) {
    return {static_cast<uint16_t>(t.year),   static_cast<uint8_t>(t.month),
            static_cast<uint8_t>(t.day),     static_cast<uint8_t>(t.dayOfWeek),
            static_cast<uint8_t>(t.hour),    static_cast<uint8_t>(t.minute),
            static_cast<uint8_t>(t.second),  static_cast<uint16_t>(t.milliseconds)};
}

CalendarTime StoredTime::calendar() const {
    return {year, month, day, dayOfWeek, hour, minute, second, milliseconds};
}

char16_t* MessageStore::reserve(size_t units) {
    if (blocks_.empty() || blockSize_ - used_ < units) {
        blockSize_ = std::max(std::min(blockSize_ * 2, kBlockUnits), std::max(units, kFirstBlockUnits));
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(blockSize_));
        used_ = 0;
    }
    char16_t* at = blocks_.back().get() + used_;
    used_ += units;
    return at;
}

const StoredMessage& MessageStore::append(std::u16string_view text, const CalendarTime& time,
                                          int kind) {
    size_t units = std::min(text.size(), kMaxUnits);
    StoredMessage message;
    char16_t* at = reserve(units);
    std::copy_n(text.data(), units, at);
    message.text = at;
    message.length = static_cast<uint16_t>(units);
    message.kind = static_cast<uint8_t>(kind);
    message.time = StoredTime::from(time);
    return messages_.emplace_back(message);
}

}  // namespace selk
