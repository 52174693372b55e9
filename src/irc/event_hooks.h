#pragma once
// Named events of the session and the command lines attached to them:
//
//   event.onConnect   = '/!sound WindowsLogon';     the node's own line runs first,
//   event.onConnect.0 = '/!animate';                then its children in position
//   event.onConnect.1 = '';                         order up to the first empty one
#include <functional>
#include <string_view>

#include "config/config_node.h"

namespace selk {

class ChatWindow;
class WindowList;

// Runs one input line in a window with a parameter text, as typed by the user.
using ExecuteInput = std::function<void(ChatWindow& window, std::string_view line, std::string_view data)>;

inline constexpr size_t kEventNameLimit = 121;

// Runs the lines of the event "event.<name>" with executeInput in the window (the
// status window when there is none). A name without a key runs nothing and
// creates nothing.
void fireEvent(const ConfigTree& tree, const ExecuteInput& executeInput, WindowList* windows,
               std::string_view name, ChatWindow* window = nullptr, std::string_view data = {});

}  // namespace selk
