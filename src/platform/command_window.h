#pragma once
// What the command interpreter and the dispatch of command codes ask of the main
// window. The Win32 side answers with window messages and shell calls.
#include <cstdint>
#include <string>
#include <string_view>

namespace selk {

class CommandRequest;

enum class WindowPlacement { normal, minimised, maximised };

// What a popup is about: the nick (and, from a channel's nick list, the channel),
// or the channel list row. Kept by the main window while the popup runs.
struct PopupSubject {
    std::string nick;
    std::string channel;
    std::string row;
};

struct CommandWindow {
    virtual ~CommandWindow() = default;
    // kCommandMessage sent (SendMessage): carried out when this returns. The
    // request's reference passes to the receiver.
    virtual void sendCommand(CommandRequest* request) = 0;
    // kCommandMessage posted: carried out after the current message.
    virtual void postCommand(CommandRequest* request) = 0;
    // kSwitchMessage with the window id, sent or posted.
    virtual void switchTo(int32_t id, bool post) = 0;
    // Closes the main window once the current message has been handled (WM_CLOSE
    // posted): the chat windows go with it, and the line that asked for it (!EXIT,
    // WICL, an update) may still be running in one of them, with more lines of
    // its event to come.
    virtual void close() = 0;
    virtual WindowPlacement placement() = 0;
    // Restore and bring to the foreground.
    virtual void restore() = 0;
    virtual void minimise() = 0;
    // Maximise and bring to the foreground.
    virtual void maximise() = 0;
    // The popup menu with that id at a screen position, about that subject; returns
    // when its menu loop has ended.
    virtual void showPopup(int menuId, int32_t x, int32_t y, const PopupSubject& subject) = 0;
    // The shell's default action for a web address, in a maximised window.
    virtual void openAddress(std::string_view address) = 0;
    // The tray's attention signal, unless the main window is in the foreground.
    virtual void raiseAttention() = 0;
    // Writes the configuration file, as at exit.
    virtual void saveConfiguration() = 0;
};

}  // namespace selk
