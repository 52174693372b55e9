#pragma once
// The entries of every menu the main window builds on message 1281, as data: the
// shell turns each item into addMenuEntryString (labelString) or addMenuEntry
// (label), stores requestFor(item) as the entry's command and item.tag as its tag.
#include <cstdint>
#include <string>
#include <vector>

#include "irc/commands/command_code.h"
#include "irc/commands/command_context.h"
#include "platform/command_window.h"

namespace selk {

class CommandRequest;

inline constexpr uint32_t kOpensPopup = 1;     // a menu bar entry: opens the popup `id`
inline constexpr uint32_t kCommandEntry = 4;   // a popup entry carrying a command

struct MenuItem {
    uint16_t id = 0;
    int labelString = 0;     // string-table number; 0 when the label is literal
    std::string label;       // UTF-8
    int icon = -1;
    uint32_t flags = kCommandEntry;
    CommandCode code = 0;    // 0: no command
    std::string text;        // the request's text argument, when it takes one
    bool takesText = false;
    int32_t number = 0;
    int32_t tag = 0;
};

// What the menus depend on besides the configuration, the windows and the
// connection: the main window's placement and the subject of the popup shown.
struct MenuState {
    WindowPlacement placement = WindowPlacement::normal;
    PopupSubject subject;
};

// The entries for a menu id (0 is the menu bar; the tab strip's own request with 0
// is the shell's to ignore). An id that is no menu is a tab's popup for the window
// of that id.
std::vector<MenuItem> menuContents(const CommandContext& context, int menuId, const MenuState& state);

// A new request (count 1) for the item's command, or nullptr when it has none.
CommandRequest* requestFor(const MenuItem& item);

}  // namespace selk
