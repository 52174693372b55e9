#pragma once
// What Tab may complete to in a chat window (tab_completion.h does the matching):
// - nicks: in a channel its members, those who spoke most recently first, then the
//   rest in the order the nick list shows them, the own nick last; in a query the
//   query's nick; elsewhere none;
// - channels: the open channel windows, in the order of their tabs;
// - commands: the client's own commands (lower case, with their '!'), the
//   commands a server takes from a client, and the aliases, in alphabetical order.
#include <string>
#include <string_view>
#include <vector>

#include "portable_ui/input/tab_completion.h"

namespace selk {

class ChatWindow;
class ConfigTree;

std::vector<std::string> completionNames(ChatWindow& window, CompletionKind kind, std::string_view ownNick,
                                         const ConfigTree& config);

}  // namespace selk
