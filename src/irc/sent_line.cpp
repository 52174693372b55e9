#include "irc/sent_line.h"

namespace selk {

std::string_view SentLine::word(int n) const {
    std::string_view rest = parameters;
    std::string_view word;
    for (int i = 0; i < n; ++i) {
        size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return {};
        rest.remove_prefix(start);
        size_t end = rest.find(' ');
        word = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    return word;
}

std::string_view SentLine::target() const {
    std::string_view first = word(1);
    return first.starts_with(':') ? std::string_view() : first;
}

bool readSentLine(std::string_view text, std::string& buffer, SentLine& line) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    buffer.assign(text);
    line.parameters = {};
    if (!parseMessage(std::span<char>(buffer.data(), buffer.size()), line.message)) return false;
    const std::string_view& command = line.message.command;
    const size_t end = static_cast<size_t>(command.data() - buffer.data()) + command.size();
    line.parameters = std::string_view(buffer).substr(std::min(end, buffer.size()));
    return true;
}

}  // namespace selk
