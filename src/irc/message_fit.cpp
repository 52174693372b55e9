#include "irc/message_fit.h"

#include <algorithm>

#include "irc/charset.h"
#include "irc/sent_line.h"
#include "irc/server_connection.h"

namespace selk {
namespace {

constexpr char kCtcpMark = '\x01';
// What a server takes as one line, CR LF included; it ends the link of a client that
// sends more. A message passed on to others carries the sender's prefix
// ":nick!user@host " within the same limit, so a sent message leaves room for it:
// the own nick and the longest user name (10 and a '~') and host name (63).
constexpr size_t kServerLineLimit = 512;
constexpr size_t kPrefixRoomBesideNick = 1 + 1 + 11 + 1 + 63 + 1;

// The byte count of the longest beginning of text that ends before a whole character
// and is at most count bytes.
size_t wholeCharacters(std::string_view text, size_t count) {
    if (count >= text.size()) return text.size();
    while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
    return count;
}

// The text cut after the last whole character whose wire form with CR LF is at
// most limit bytes; a closing CTCP mark is kept as the last byte.
std::string fitForServer(std::string_view text, unsigned codePage, size_t limit) {
    auto fits = [&](std::string_view line) { return utf8ToWire(line, codePage).size() + 2 <= limit; };
    if (fits(text)) return std::string(text);
    std::string_view tail = !text.empty() && text.back() == kCtcpMark ? text.substr(text.size() - 1) : "";
    std::string_view body = text.substr(0, text.size() - tail.size());
    auto cut = [&](size_t count) {
        return std::string(body.substr(0, wholeCharacters(body, count))) + std::string(tail);
    };
    // The wire length grows with the cut: the longest cut that fits lies between
    // lo (fits) and hi (does not).
    size_t lo = 0, hi = body.size();
    while (hi - lo > 1) {
        size_t mid = lo + (hi - lo) / 2;
        if (fits(cut(mid)))
            lo = mid;
        else
            hi = mid;
    }
    return cut(lo);
}

}  // namespace

std::string fitMessage(std::string_view line, std::string_view ownNick, unsigned codePage) {
    line = firstLine(line);
    // A line too long for a send at all stays as it is: it is refused whole.
    if (line.size() + 2 > kSendLimit) return std::string(line);
    const size_t prefix = std::min(kPrefixRoomBesideNick + ownNick.size(), kServerLineLimit / 2);
    return fitForServer(line, codePage, kServerLineLimit - prefix);
}

std::string fitMessage(ServerConnection& connection, std::string_view line) {
    std::string buffer;
    SentLine sent;
    readSentLine(line, buffer, sent);
    return fitMessage(line, connection.ownNick(), connection.codePageToSend(sent.target()));
}

}  // namespace selk
