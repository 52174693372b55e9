// The mouse on the chat panes: the list boxes' right and double clicks by the kind
// of the current window (the message views handle their mouse themselves).
#include <string>

#include "app/client_session.h"
#include "app/command_window_win32.h"
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "chat/window_list.h"
#include "irc/commands/command_request.h"
#include "irc/server_connection.h"
#include "platform/menu_ids.h"
#include "platform/window_messages.h"
#include "portable_ui/frame/pane_row_nick.h"
#include "portable_ui/input/accelerators.h"
#include "ui/chrome/menu_window.h"
#include "ui/controls/list_box.h"

namespace selk {
namespace {

std::string selectedRow(HWND list) {
    LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return {};
    LRESULT units = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (units < 0) return {};
    // The skinned list gives UTF-8; no UTF-16 unit takes more than three bytes.
    std::string row(static_cast<size_t>(units) * 3 + 1, '\0');
    if (SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(row.data())) < 0)
        return {};
    row.resize(row.find('\0'));
    return row;
}

// The channel's name in a channel list row ("#chan (12 users): topic").
std::string channelOfRow(const std::string& row) { return row.substr(0, row.find(' ')); }

void openQuery(HWND window, const std::string& nick) {
    WindowList* windows = session().windows;
    if (nick.empty() || !windows) return;
    if (ChatWindow* query = windows->open(nick))
        PostMessageW(window, kSwitchMessage, static_cast<WPARAM>(query->id()), 0);
}

void onListRightClick(HWND list) {
    ChatWindow* current = currentChatWindow();
    if (!current) return;
    std::string row = selectedRow(list);
    if (row.empty()) return;
    POINT at{};
    GetCursorPos(&at);
    PopupSubject subject;
    switch (current->kind()) {
    case kChannelWindow:
        subject.nick = nickOfChannelRow(row);
        subject.channel = current->name();
        showMainPopup(kNickPopupId, at.x, at.y, subject);
        break;
    case kChannelListWindow:
        subject.row = row;
        showMainPopup(kChannelListPopupId, at.x, at.y, subject);
        break;
    case kUserListWindow:
        if (auto nick = nickOfUserRow(row)) {
            subject.nick = *nick;
            showMainPopup(kNickPopupId, at.x, at.y, subject);
        }
        break;
    default: break;
    }
}

void onListDoubleClick(HWND window, HWND list) {
    ChatWindow* current = currentChatWindow();
    if (!current) return;
    std::string row = selectedRow(list);
    if (row.empty()) return;
    switch (current->kind()) {
    case kChannelWindow: openQuery(window, nickOfChannelRow(row)); break;
    case kChannelListWindow:
        // Only the channel's name: the rest of the row (user count, topic) would
        // be sent as the channel key.
        if (ServerConnection* connection = session().connection) connection->sendLine("JOIN " + channelOfRow(row));
        break;
    case kUserListWindow:
        if (auto nick = nickOfUserRow(row)) openQuery(window, *nick);
        break;
    default: break;
    }
}

}  // namespace

Handled onNotify(HWND, WPARAM, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header) return kDefault;
    if (header->code == static_cast<UINT>(kListRightClick)) onListRightClick(header->hwndFrom);
    return kDefault;
}

// Alt+D, Alt+H and Alt+S: the window holding the focus hands them on.
void onAccelerator(HWND window, int commandId) {
    const AcceleratorAction action = acceleratorAction(commandId);
    if (action.openMenu >= 0) {
        if (MenuWindow* bar = menuWindowOf(mainWindow().menuBar))
            openEntryById(*bar, static_cast<uint16_t>(action.openMenu));
    } else if (action.code) {
        postCommandRequest(window, CommandRequest::create(action.code, action.number));
    }
}

Handled onCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == LBN_DBLCLK && lParam) onListDoubleClick(window, reinterpret_cast<HWND>(lParam));
    if (HIWORD(wParam) == 1 && !lParam) onAccelerator(window, LOWORD(wParam));
    return kDefault;
}

}  // namespace selk
