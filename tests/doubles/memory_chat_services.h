#pragma once
// The rest of what the chat windows reach, for tests: the user's date and time
// format and the connection's line sending.
#include <string>
#include <vector>

#include "platform/date_time_text.h"
#include "platform/line_sender.h"

namespace selk {

// Dates as "22.12.2026", times as "12:34:56"; or no date at all.
struct MemoryDateTimeText final : DateTimeText {
    bool noDate = false;
    std::string date(const CalendarTime& t) override;
    std::string time(const CalendarTime& t) override;
};

struct MemoryLineSender final : LineSender {
    std::vector<std::string> sent;
    std::vector<std::string>* journal = nullptr;   // also noted as "send <line>"
    bool refuse = false;
    bool sendText(std::string_view line) override;
};

}  // namespace selk
