#include "irc/join_lines.h"

namespace selk {
namespace {

struct PendingLine {
    std::string names, keys;
    size_t size() const { return 5 + names.size() + (keys.empty() ? 0 : 1 + keys.size()) + 2; }
    std::string text() const { return "JOIN " + names + (keys.empty() ? "" : " " + keys); }
};

void addTo(PendingLine& line, const ChannelJoin& channel) {
    if (!line.names.empty()) line.names += ',';
    line.names += channel.name;
    if (channel.key.empty()) return;
    if (!line.keys.empty()) line.keys += ',';
    line.keys += channel.key;
}

}  // namespace

std::vector<std::string> joinLines(std::span<const ChannelJoin> channels, size_t limit) {
    std::vector<const ChannelJoin*> ordered;
    for (bool keyed : {true, false})
        for (const ChannelJoin& channel : channels)
            if (!channel.name.empty() && channel.key.empty() != keyed) ordered.push_back(&channel);
    std::vector<std::string> lines;
    PendingLine line;
    for (const ChannelJoin* channel : ordered) {
        PendingLine wider = line;
        addTo(wider, *channel);
        if (!line.names.empty() && wider.size() > limit) {
            lines.push_back(line.text());
            line = PendingLine{};
            addTo(line, *channel);
        } else {
            line = std::move(wider);
        }
    }
    if (!line.names.empty()) lines.push_back(line.text());
    return lines;
}

}  // namespace selk
