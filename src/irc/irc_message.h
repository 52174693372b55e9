#pragma once
// One server line taken apart.
//
//   [":" prefix " "] command [" " param]... [" :" trailing]
//
//   :nick!user@host PRIVMSG #chan :hello world
//       prefix "nick!user@host", nick "nick", host "host", command "PRIVMSG",
//       parameter 1 "#chan", parameter 2 "hello world"
//   :irc.example.net 001 me :Welcome      host "irc.example.net", nick empty
//   :nick@host PRIVMSG me :hi              nick "nick", host "host" (no user part)
//   PING :abc                              no prefix, parameter 1 "abc"
//   :a!b@c PRIVMSG me :\1PING 123\1        CTCP keyword "PING", parameter 2 "123"
//
//   @time=2027-01-04T12:00:00.000Z;+draft/x=a\sb :n!u@h PRIVMSG #c :hi
//       tags "time" and "+draft/x" (value "a b"), then the message as above
//
// Tags come first after an "@", separated by ";", each "key" or "key=value"; a
// value is unescaped (\: ";", \s space, \\ backslash, \r CR, \n LF, a backslash
// before any other byte is dropped, a lone one at the end too). Of a key given twice
// the last value counts. Separators are single spaces: two spaces in a row give an empty parameter
// between them. The tenth parameter is the rest of the line as it stands. A
// trailing parameter that starts with the byte 1 is a CTCP: its first word is the
// keyword, the rest the parameter, and a closing byte 1 is dropped.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace selk {

inline constexpr int kMaxParameters = 10;
inline constexpr size_t kNickLimit = 32;
// Tags kept of one line; a server sends a handful, those beyond are not read.
inline constexpr int kMaxTags = 16;

struct MessageTag {
    std::string_view key;     // as sent, a client-only "+" included
    std::string_view value;   // unescaped; empty for a key without value
};

struct IrcMessage {
    std::string_view prefix;     // without its ":"
    std::string_view nick;       // at most 32 bytes
    std::string_view host;
    std::string_view command;    // upper case
    std::string_view ctcp;       // upper case; empty without CTCP
    std::array<std::string_view, kMaxParameters> params{};
    int count = 0;
    std::array<MessageTag, kMaxTags> tags{};
    int tagCount = 0;

    // The tag's value; none when the line does not carry the key.
    std::optional<std::string_view> tag(std::string_view key) const {
        for (int i = 0; i < tagCount; ++i)
            if (tags[i].key == key) return tags[i].value;
        return std::nullopt;
    }
    // Parameter n, counted from 1; empty when the line did not supply it.
    std::string_view param(int n) const { return n >= 1 && n <= kMaxParameters ? params[n - 1] : std::string_view(); }
};

// Parses the line in place (the command and the CTCP keyword are upper-cased and
// the tag values unescaped in the buffer); the message's texts point into it. False for a line with a prefix
// (or tags) and nothing after it, which carries no command and is ignored.
bool parseMessage(std::span<char> line, IrcMessage& message);

// The parameters from number first on, as separate texts. The tenth parameter,
// which holds the rest of a long line, is cut at its spaces like the others; a
// word there that starts with ':' begins the trailing parameter, which stays whole.
std::vector<std::string_view> parametersFrom(const IrcMessage& message, int first);

// A channel name starts with '#', '&' or '!'.
bool isChannelName(std::string_view name);

}  // namespace selk
