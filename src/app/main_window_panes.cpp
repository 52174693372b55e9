// The mouse on the chat panes: the list boxes' right and double clicks by what the
// rows of the current window's list name (the message views handle their mouse
// themselves).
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

void popupAtCursor(int popupId, const PopupSubject& subject) {
    POINT at{};
    GetCursorPos(&at);
    showMainPopup(popupId, at.x, at.y, subject);
}

void memberPopup(const ChatWindow& window, const std::string& row) {
    PopupSubject subject;
    subject.nick = nickOfChannelRow(row);
    subject.channel = window.name();
    popupAtCursor(kNickPopupId, subject);
}

void memberQuery(HWND main, const std::string& row, int) { openQuery(main, nickOfChannelRow(row)); }

// "Open" and the double click join by the channel's name only: the rest of the row
// (user count, topic) would be sent as the channel key.
void channelPopup(const ChatWindow&, const std::string& row) {
    PopupSubject subject;
    subject.row = channelOfRow(row);
    popupAtCursor(kChannelListPopupId, subject);
}

void joinChannel(HWND, const std::string& row, int) {
    if (ServerConnection* connection = session().connection) connection->sendLine("JOIN " + channelOfRow(row));
}

void userPopup(const ChatWindow&, const std::string& row) {
    if (auto nick = nickOfUserRow(row)) {
        PopupSubject subject;
        subject.nick = *nick;
        popupAtCursor(kNickPopupId, subject);
    }
}

void userQuery(HWND main, const std::string& row, int) {
    if (auto nick = nickOfUserRow(row)) openQuery(main, *nick);
}

// The mentions window's rows are the mentions in order: the row's index names one.
void openMention(HWND main, const std::string&, int index) {
    postCommandRequest(main, CommandRequest::create(packCode("WIMJ"), index));
}

struct PaneRowClicks {
    PaneRows rows;
    void (*rightClick)(const ChatWindow& window, const std::string& row);   // nullptr: none
    void (*doubleClick)(HWND main, const std::string& row, int index);
};

constexpr PaneRowClicks kPaneRowClicks[] = {
    {PaneRows::members, memberPopup, memberQuery},
    {PaneRows::channels, channelPopup, joinChannel},
    {PaneRows::users, userPopup, userQuery},
    {PaneRows::mentions, nullptr, openMention},
};

// A click on the current window's list: what its rows do, the window and the
// selected row; no handlers when nothing is selected.
struct RowClick {
    const PaneRowClicks* clicks = nullptr;
    ChatWindow* window = nullptr;
    std::string row;
    int index = -1;
};

RowClick clickedRow(HWND list) {
    RowClick click;
    click.window = currentChatWindow();
    if (!click.window) return click;
    const PaneRows rows = click.window->kindRow().list.rows;
    for (const PaneRowClicks& clicks : kPaneRowClicks) {
        if (clicks.rows != rows) continue;
        click.row = selectedRow(list);
        click.index = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        if (!click.row.empty()) click.clicks = &clicks;
        break;
    }
    return click;
}

void onListRightClick(HWND list) {
    const RowClick click = clickedRow(list);
    if (click.clicks && click.clicks->rightClick) click.clicks->rightClick(*click.window, click.row);
}

void onListDoubleClick(HWND main, HWND list) {
    const RowClick click = clickedRow(list);
    if (click.clicks) click.clicks->doubleClick(main, click.row, click.index);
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
