/*
 * Cuts an outgoing line into its command, read by the shared message parser, and the raw text
 * behind it, from which parameter words are taken on demand.
 */
#include "irc/sent_line.h"

#include <algorithm>

#include "text/take_items.h"

namespace selk {

std::string_view SentLine::word(int n) const {
    std::string_view rest = parameters;
    std::string_view word;
    for (int i = 0; i < n; ++i) word = takeWord(rest);
    return word;
}

std::string_view SentLine::target() const {
    std::string_view first = word(1);
    return first.starts_with(':') ? std::string_view() : first;
}

bool readSentLine(std::string_view text, std::string& buffer, SentLine& line) {
    // For an empty or all-space text the search gives npos, and min turns that into removing
    // everything.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    buffer.assign(text);
    line.parameters = {};
    if (!parseMessage(std::span<char>(buffer.data(), buffer.size()), line.message)) return false;
    const std::string_view& command = line.message.command;
    // "join #a" has its command at offset 0 with 4 bytes, so the parameters are " #a".
    const size_t end = static_cast<size_t>(command.data() - buffer.data()) + command.size();
    line.parameters = std::string_view(buffer).substr(std::min(end, buffer.size()));
    return true;
}

}  // namespace selk
