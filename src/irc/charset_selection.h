#pragma once
// options.charset = 'auto': each conversation is answered in the code page its
// lines were last read in. Received lines are read in their own page (UTF-8 when
// valid, else the page the detection finds); a window that has heard nothing yet
// sends UTF-8. A page chosen with /charset (any name but auto) is used for all.
#include <map>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct IrcMessage;

// volatile.charset while options.charset is "auto".
inline constexpr int kCharsetAuto = -1;
inline constexpr std::string_view kCharsetAutoName = "auto";

bool charsetIsAuto(const ConfigTree& tree);

// The page each conversation's lines were last read in, by the name of its window
// (a channel, or the nick of a query) in IRC case; "" is the status window's.
struct HeardCodePages {
    std::map<std::string, unsigned> pages;
    void clear() { pages.clear(); }
};

// A received line read in that page: remembered for the window it goes to, when
// the line could tell (it has a byte beyond ASCII; plain ASCII reads alike in all).
void noteHeardCodePage(HeardCodePages& heard, const IrcMessage& message, std::string_view raw,
                       unsigned codePage);
// The page a line the client sends goes out in: with auto, the page last heard in
// the window of the line's target (its first parameter, irc/sent_line.h), UTF-8
// when none; else the wire's page.
unsigned sendCodePage(const ConfigTree& tree, const HeardCodePages& heard, std::string_view target);

}  // namespace selk
