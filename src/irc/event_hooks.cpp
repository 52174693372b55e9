#include "irc/event_hooks.h"

#include <string>
#include <vector>

#include "chat/window_list.h"

namespace selk {

void fireEvent(const ConfigTree& tree, const ExecuteInput& executeInput, WindowList* windows,
               std::string_view name, ChatWindow* window, std::string_view data) {
    if (!executeInput || name.size() > kEventNameLimit) return;
    if (!window && windows) window = windows->status();
    if (!window) return;
    std::string key = "event.";
    key += name;
    const ConfigNode* event = tree.find(key);
    if (!event) return;
    // Copied first: a line may change the event's own keys while the others wait.
    std::vector<std::string> lines;
    if (!event->value().empty()) lines.push_back(event->value());
    for (const auto& child : event->children()) {
        if (child->value().empty()) break;
        lines.push_back(child->value());
    }
    // Held for the run: a line may close the window the next one runs in.
    window->AddRef();
    for (const std::string& line : lines) executeInput(*window, line, data);
    window->Release();
}

}  // namespace selk
