// The mouse on the chat panes: the list boxes' right and double clicks by the kind
// of the current window, and the message views' copy on release and addresses
// opened by a double click.
#include <windowsx.h>
#include <richedit.h>

#include <algorithm>
#include <string>

#include "app/client_session.h"
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "app/command_window_win32.h"
#include "platform/window_messages.h"
#include "ui/open_address.h"
#include "app/program.h"
#include "chat/window_list.h"
#include "portable_ui/accelerators.h"
#include "irc/commands/command_request.h"
#include "platform/menu_ids.h"
#include "irc/server_connection.h"
#include "platform/win32/wide.h"
#include "ui/controls/list_box.h"
#include "ui/chrome/menu_window.h"
#include "portable_ui/address_word.h"
#include "portable_ui/pane_row_nick.h"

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

LONG textLength(HWND view) {
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(view, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

void onViewButtonUp(HWND window, HWND view) {
    SendMessageW(view, WM_COPY, 0, 0);
    CHARRANGE selection{};
    SendMessageW(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    if (selection.cpMin != selection.cpMax) {
        LONG end = textLength(view);
        CHARRANGE collapsed{end, end};
        SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&collapsed));
    }
    if (GetForegroundWindow() == window && mainWindow().inputLine) SetFocus(mainWindow().inputLine);
}

// The characters [from, to) of the view, as UTF-16.
std::wstring viewRange(HWND view, LONG from, LONG to) {
    if (program().unicode) {
        std::wstring text(static_cast<size_t>(to - from) + 1, L'\0');
        TEXTRANGEW range{{from, to}, text.data()};
        text.resize(static_cast<size_t>(SendMessageW(view, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
        return text;
    }
    // Two bytes at most per character of the ANSI code page.
    std::string ansi(static_cast<size_t>(to - from) * 2 + 1, '\0');
    TEXTRANGEA range{{from, to}, ansi.data()};
    ansi.resize(static_cast<size_t>(SendMessageA(view, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    return widen(ansi, CP_ACP);
}

Handled onViewDoubleClick(HWND window, HWND view, LPARAM point) {
    POINTL at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    LONG under = static_cast<LONG>(SendMessageW(view, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
    if (under < 0) return kDefault;
    LONG from = std::max<LONG>(under - kAddressReach, 0);
    LONG to = std::min<LONG>(under + kAddressReach, textLength(view));
    if (to <= under) return kDefault;
    std::wstring range = viewRange(view, from, to);
    size_t before = std::min<size_t>(static_cast<size_t>(under - from), range.size());
    std::string text = narrow(range);
    size_t at8 = narrow(std::wstring_view(range).substr(0, before)).size();
    std::optional<std::string> word = wordAt(text, at8);
    if (!word) return kDefault;
    // Shown normally: a browser started hidden (show command 0) would open nothing
    // the user could see.
    if (std::optional<std::string> address = addressOfWord(*word))
        openAddress(window, *address, SW_SHOWNORMAL);
    return 1;
}

}  // namespace

Handled onNotify(HWND window, WPARAM, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header) return kDefault;
    if (header->code == static_cast<UINT>(kListRightClick)) {
        onListRightClick(header->hwndFrom);
        return kDefault;
    }
    if (header->code != EN_MSGFILTER) return kDefault;
    const auto* filter = reinterpret_cast<const MSGFILTER*>(lParam);
    switch (filter->msg) {
    case WM_LBUTTONUP: onViewButtonUp(window, header->hwndFrom); return kDefault;
    case WM_LBUTTONDBLCLK: return onViewDoubleClick(window, header->hwndFrom, filter->lParam);
    default: return kDefault;
    }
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
