#include "irc/irc_message.h"

#include <algorithm>
#include <cstring>

namespace selk {
namespace {

constexpr char kCtcpMark = '\x01';

void upperCase(std::span<char> line, std::string_view text) {
    if (text.empty()) return;   // an empty view need not point into the line
    char* p = line.data() + (text.data() - line.data());
    for (size_t i = 0; i < text.size(); ++i)
        if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - 'a' + 'A');
}

// The sender's nick and host, read from the prefix:
//   nick!user@host -> nick, host     nick@host -> nick, host
//   server.name -> "", server.name   nick -> nick, ""
// A prefix with dots and neither '!' nor '@' is a server's name.
void readPrefix(IrcMessage& m) {
    std::string_view prefix = m.prefix;
    size_t at = prefix.find('@');
    size_t bang = prefix.find('!');
    bool dotted = prefix.find('.') != std::string_view::npos;
    if (at == std::string_view::npos && !dotted) m.nick = prefix;
    else if (bang != std::string_view::npos || at != std::string_view::npos)
        m.nick = prefix.substr(0, std::min(bang, at));
    if (m.nick.size() > kNickLimit) m.nick = m.nick.substr(0, kNickLimit);
    if (at != std::string_view::npos) m.host = prefix.substr(at + 1);
    else if (dotted) m.host = prefix;
}

// "\1KEYWORD argument\1" -> keyword, argument; the closing byte is optional.
void readCtcp(IrcMessage& m, std::string_view& trailing) {
    std::string_view body = trailing.substr(1);
    size_t space = body.find(' ');
    std::string_view keyword = body.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
    if (!argument.empty()) {
        if (argument.back() == kCtcpMark) argument.remove_suffix(1);
    } else if (!keyword.empty() && keyword.back() == kCtcpMark && space == std::string_view::npos) {
        keyword.remove_suffix(1);
    }
    m.ctcp = keyword;
    trailing = argument;
}

// The value's escapes undone where it stands; returns the unescaped value.
std::string_view unescapeTagValue(char* value, size_t size) {
    // Most values hold no escape at all and stay where they are.
    const char* first = static_cast<const char*>(std::memchr(value, '\\', size));
    if (!first) return std::string_view(value, size);
    size_t out = static_cast<size_t>(first - value);
    for (size_t i = out; i < size; ++i) {
        char ch = value[i];
        if (ch != '\\') {
            value[out++] = ch;
            continue;
        }
        if (++i == size) break;   // a lone backslash at the end stands for nothing
        switch (value[i]) {
        case ':': value[out++] = ';'; break;
        case 's': value[out++] = ' '; break;
        case 'r': value[out++] = '\r'; break;
        case 'n': value[out++] = '\n'; break;
        default: value[out++] = value[i]; break;   // "\\" and any other byte: the byte
        }
    }
    return std::string_view(value, out);
}

// "key=value;key;..." as it stands in the line; the later of two equal keys wins.
void readTags(IrcMessage& m, char* section, size_t size) {
    // Most lines carry no escape at all: their values are taken as they stand.
    const bool escaped = std::memchr(section, '\\', size) != nullptr;
    size_t at = 0;
    while (at < size) {
        const char* semicolon = static_cast<const char*>(std::memchr(section + at, ';', size - at));
        const size_t end = semicolon ? static_cast<size_t>(semicolon - section) : size;
        // Keys are short: a plain walk finds their end sooner than a call would.
        size_t keyEnd = at;
        while (keyEnd < end && section[keyEnd] != '=') ++keyEnd;
        const bool equals = keyEnd < end;
        std::string_view key(section + at, keyEnd - at);
        at = end + 1;
        if (key.empty()) continue;
        std::string_view value;
        if (equals) {
            value = std::string_view(section + keyEnd + 1, end - keyEnd - 1);
            if (escaped) value = unescapeTagValue(section + keyEnd + 1, value.size());
        }
        int slot = 0;
        while (slot < m.tagCount && m.tags[slot].key != key) ++slot;   // a key given again
        if (slot == kMaxTags) continue;
        m.tags[slot] = {key, value};
        if (slot == m.tagCount) ++m.tagCount;
    }
}

}  // namespace

std::vector<std::string_view> parametersFrom(const IrcMessage& m, int first) {
    std::vector<std::string_view> parameters;
    for (int n = std::max(first, 1); n <= m.count; ++n) {
        std::string_view parameter = m.param(n);
        if (n < kMaxParameters) {
            parameters.push_back(parameter);
            continue;
        }
        while (!parameter.empty()) {
            if (parameter[0] == ':') {
                parameters.push_back(parameter.substr(1));
                break;
            }
            size_t space = parameter.find(' ');
            parameters.push_back(parameter.substr(0, space));
            parameter = space == std::string_view::npos ? std::string_view() : parameter.substr(space + 1);
        }
    }
    return parameters;
}

bool isChannelName(std::string_view name) {
    return !name.empty() && (name[0] == '#' || name[0] == '&' || name[0] == '!');
}

bool parseMessage(std::span<char> line, IrcMessage& m) {
    // Tags beyond the count are never read: they are left as they are.
    // One store each: a chained assignment reads back what it just stored.
    m.prefix = {};
    m.nick = {};
    m.host = {};
    m.command = {};
    m.ctcp = {};
    for (std::string_view& param : m.params) param = {};
    m.count = 0;
    m.tagCount = 0;
    std::string_view rest(line.data(), line.size());
    if (!rest.empty() && rest[0] == '@') {
        size_t space = rest.find(' ');
        if (space == std::string_view::npos || space + 1 == rest.size()) return false;
        readTags(m, line.data() + 1, space - 1);
        rest.remove_prefix(space + 1);
    }
    if (!rest.empty() && rest[0] == ':') {
        size_t space = rest.find(' ');
        if (space == std::string_view::npos) return false;
        m.prefix = rest.substr(1, space - 1);
        readPrefix(m);
        rest.remove_prefix(space + 1);
    }
    size_t space = rest.find(' ');
    m.command = rest.substr(0, space);
    while (space != std::string_view::npos) {
        rest.remove_prefix(space + 1);
        std::string_view& param = m.params[m.count++];
        if (m.count == kMaxParameters) {
            param = rest;
            break;
        }
        if (!rest.empty() && rest[0] == ':') {
            param = rest.substr(1);
            if (!param.empty() && param[0] == kCtcpMark) readCtcp(m, param);
            break;
        }
        space = rest.find(' ');
        param = rest.substr(0, space);
    }
    upperCase(line, m.command);
    upperCase(line, m.ctcp);
    return true;
}

}  // namespace selk
