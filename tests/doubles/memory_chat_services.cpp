#include "doubles/memory_chat_services.h"

#include <cstdio>

namespace selk {

std::string MemoryDateTimeText::date(const CalendarTime& t) {
    if (noDate) return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.day, t.month, t.year);
    return buffer;
}

std::string MemoryDateTimeText::time(const CalendarTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buffer;
}

bool MemoryLineSender::sendText(std::string_view line) {
    if (journal) journal->push_back("send " + std::string(line));
    if (refuse) return false;
    sent.emplace_back(line);
    return true;
}

}  // namespace selk
