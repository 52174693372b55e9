// The server list page: groups and their servers in a tree over the working copy
// under volatile.server and volatile.group, with the popup menus of servers and
// groups, renaming in place and "connect now". A right click beside the entries
// offers the group menu's "new" entries, so that an empty list can be filled.
#include <windows.h>
#include <commctrl.h>

#include <map>

#include "config/config_node.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/prompts.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"
#include "portable_ui/forms/server_list_form.h"
#include "text/string_names.h"
#include "text/string_table.h"
#include "ui/chrome/menu_window.h"
#include "ui/chrome/menu_window_popup.h"
#include "ui/dialogs/context_menu_keys.h"
#include "ui/dialogs/label_edit.h"
#include "ui/dialogs/numbered_message_box.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

constexpr int kTree = 20536;
constexpr uint16_t kServerMenu = 3001, kGroupMenu = 3003;
constexpr unsigned kMenuEntryKind = 4;
using text::kNewServerName, text::kNewGroupName;
using text::kErrorCaption, text::kAlarmCaption, text::kConnectionCaption;
using text::kLastServer, text::kCurrentServer, text::kLastGroup, text::kDeleteGroupQuestion;
using text::kAlreadyConnected;

struct MenuRow {
    int label;
    const char* code;
    bool adds;   // offered beside the entries too, where no entry is the subject
};
constexpr MenuRow kServerMenuRows[] = {
    {text::kActivateLabel, "XCSE", false},       {text::kNewServerLabel, "XCAD", true},
    {text::kDeleteLabel, "XCDX", false},         {text::kServerSettingsLabel, "XCDE", false},
    {text::kConnectToServerLabel, "XCCO", false},
};
constexpr MenuRow kGroupMenuRows[] = {
    {text::kNewGroupLabel, "XCGA", true}, {text::kNewServerLabel, "XCAD", true},
    {text::kDeleteLabel, "XCGD", false},  {text::kRenameLabel, "XCGR", false},
};

struct ServerPage {
    HTREEITEM currentServer = nullptr;
    HTREEITEM currentGroup = nullptr;
    // The last popup menu's subject: the clicked entry's index, or for a click
    // beside the entries the group a new server goes into (-1: none yet).
    int subject = 0;
    bool subjectIsEntry = true;
    bool editing = false;
};

std::map<HWND, ServerPage>& serverPages() {
    static std::map<HWND, ServerPage> pages;
    return pages;
}

ServerPage& stateOf(HWND page) { return serverPages()[page]; }
HWND treeOf(HWND page) { return GetDlgItem(page, kTree); }

HTREEITEM insertEntry(HWND tree, HTREEITEM parent, std::string_view text, int index, bool bold) {
    std::wstring wide = widen(text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = wide.data();
    insert.item.lParam = index;
    insert.item.stateMask = TVIS_BOLD;
    insert.item.state = bold ? TVIS_BOLD : 0;
    return TreeView_InsertItem(tree, &insert);
}

void setBold(HWND tree, HTREEITEM item, bool bold) {
    if (!item) return;
    TVITEMW entry{};
    entry.mask = TVIF_STATE;
    entry.hItem = item;
    entry.stateMask = TVIS_BOLD;
    entry.state = bold ? TVIS_BOLD : 0;
    TreeView_SetItem(tree, &entry);
}

int indexOf(HWND tree, HTREEITEM item) {
    TVITEMW entry{};
    entry.mask = TVIF_PARAM;
    entry.hItem = item;
    return item && TreeView_GetItem(tree, &entry) ? static_cast<int>(entry.lParam) : -1;
}

void fillTree(HWND page) {
    ServerPage& state = stateOf(page);
    HWND tree = treeOf(page);
    TreeView_DeleteAllItems(tree);
    state.currentServer = state.currentGroup = nullptr;
    for (const ServerTreeGroup& group : serverTree(config())) {
        HTREEITEM groupEntry = insertEntry(tree, TVI_ROOT, group.name, group.index, group.current);
        for (const ServerTreeServer& server : group.servers) {
            HTREEITEM entry = insertEntry(tree, groupEntry, server.name, server.index, server.current);
            if (server.current) {
                state.currentServer = entry;
                state.currentGroup = groupEntry;
            }
        }
        TreeView_Expand(tree, groupEntry, TVE_EXPAND);
    }
    if (state.currentServer) TreeView_SelectItem(tree, state.currentServer);
}

void changed(HWND page) { reportPage(page, true); }

void makeSelectedCurrent(HWND page) {
    ServerPage& state = stateOf(page);
    HWND tree = treeOf(page);
    HTREEITEM item = TreeView_GetSelection(tree);
    HTREEITEM group = item ? TreeView_GetParent(tree, item) : nullptr;
    if (!group || item == state.currentServer) return;
    if (!makeServerCurrent(config(), indexOf(tree, item))) return;
    setBold(tree, state.currentServer, false);
    setBold(tree, state.currentGroup, false);
    state.currentServer = item;
    state.currentGroup = group;
    setBold(tree, item, true);
    setBold(tree, group, true);
    changed(page);
}

void startLabelEdit(HWND page, HTREEITEM item) {
    HWND tree = treeOf(page);
    if (!item) return;
    SetFocus(tree);
    TreeView_EditLabel(tree, item);
}

void newServer(HWND page, int group) {
    const AddedServer added = addServerForUser(config(), group, loadString(kNewServerName), loadString(kNewGroupName));
    if (openServerEditor(page, added.server) != kAnswerOk) {
        takeBackServer(config(), added);
        return;
    }
    keepServer(config(), added);
    fillTree(page);
    changed(page);
}

// The group a new server from beside the entries goes into: the one the
// selection shows (a selected server's group), else the first; -1 when there is none.
int groupForNewServer(HWND tree) {
    HTREEITEM item = TreeView_GetSelection(tree);
    if (HTREEITEM parent = item ? TreeView_GetParent(tree, item) : nullptr) item = parent;
    if (!item) item = TreeView_GetRoot(tree);
    return item ? indexOf(tree, item) : -1;
}

void editServer(HWND page, int server) {
    openServerEditor(page, server);
    fillTree(page);
    changed(page);
}

void removeServerEntry(HWND page, int server) {
    switch (deleteServer(config(), server)) {
    case ServerDeletion::lastServer: messageBox(page, kLastServer, kErrorCaption, MB_OK); break;
    case ServerDeletion::currentServer: messageBox(page, kCurrentServer, kErrorCaption, MB_OK); break;
    case ServerDeletion::removed: changed(page); break;
    }
    fillTree(page);
}

void newGroup(HWND page) {
    const int group = addGroup(config(), loadString(kNewGroupName));
    fillTree(page);
    changed(page);
    HWND tree = treeOf(page);
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        if (indexOf(tree, item) == group) {
            TreeView_SelectItem(tree, item);
            TreeView_EnsureVisible(tree, item);
            startLabelEdit(page, item);
            break;
        }
}

void removeGroup(HWND page, int group) {
    if (groupCount(config()) < 2) {
        messageBox(page, kLastGroup, kErrorCaption, MB_OK);
        return;
    }
    if (messageBox(page, kDeleteGroupQuestion, kAlarmCaption, MB_YESNO) != IDYES) return;
    deleteGroup(config(), group);
    fillTree(page);
    changed(page);
}

void applyPage(HWND) { applyServerWorkingCopy(config()); }

void connectNow(HWND page) {
    makeSelectedCurrent(page);
    applyPage(page);
    const SettingsHooks& hooks = settingsHooks();
    if (hooks.isConnected && hooks.isConnected() &&
        messageBox(page, kAlreadyConnected, kConnectionCaption, MB_YESNO) != IDYES)
        return;
    if (hooks.connect) hooks.connect();
}

INT_PTR onInitDialog(HWND page, WPARAM, LPARAM) {
    serverPages()[page] = ServerPage{};
    installContextMenuKeys(treeOf(page));
    makeServerWorkingCopy(config());
    fillTree(page);
    return TRUE;
}

// The menu of a tree entry (a server's or a group's), or with no entry the group
// menu's "new" entries alone, shown at a screen point.
void openMenuFor(HWND page, HTREEITEM item, POINT screen) {
    HWND tree = treeOf(page);
    ServerPage& state = stateOf(page);
    state.subjectIsEntry = item != nullptr;
    bool server = false;
    if (item) {
        TreeView_SelectItem(tree, item);
        state.subject = indexOf(tree, item);
        server = TreeView_GetParent(tree, item) != nullptr;
    } else {
        state.subject = groupForNewServer(tree);
    }
    // The menu belongs to the settings dialog, which hands its messages to this page.
    showPopupMenu(GetParent(page), GetModuleHandleW(nullptr), server ? kServerMenu : kGroupMenu, screen);
}

// The entry under a screen point, or none.
HTREEITEM entryAt(HWND tree, POINT screen) {
    TVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(tree, &hit.pt);
    HTREEITEM item = TreeView_HitTest(tree, &hit);
    return item && (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

INT_PTR onRightClick(HWND page) {
    const DWORD at = GetMessagePos();
    const POINT screen{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    openMenuFor(page, entryAt(treeOf(page), screen), screen);
    return answerNotification(page, TRUE);
}

// Shift+F10 or the menu key in the tree (no point given): the menu of the selected
// entry, under its label, as a right click on it would open it.
INT_PTR onContextMenu(HWND page, WPARAM wParam, LPARAM lParam) {
    HWND tree = treeOf(page);
    if (reinterpret_cast<HWND>(wParam) != tree) return FALSE;
    POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (screen.x != -1 || screen.y != -1) {
        openMenuFor(page, entryAt(tree, screen), screen);
        return TRUE;
    }
    HTREEITEM item = TreeView_GetSelection(tree);
    RECT label{};
    if (item) {
        TreeView_EnsureVisible(tree, item);
        TreeView_GetItemRect(tree, item, &label, TRUE);
    }
    screen = {label.left, label.bottom};
    ClientToScreen(tree, &screen);
    openMenuFor(page, item, screen);
    return TRUE;
}

INT_PTR onEndLabelEdit(HWND page, const NMTVDISPINFOW& info) {
    ServerPage& state = stateOf(page);
    if (!state.editing) return answerNotification(page, FALSE);
    state.editing = false;
    if (!info.item.pszText) return answerNotification(page, FALSE);
    HWND tree = treeOf(page);
    HTREEITEM item = info.item.hItem;
    // Only groups are renamed; an edit the tree let the user start on a server
    // entry changes nothing.
    if (TreeView_GetParent(tree, item)) return answerNotification(page, FALSE);
    renameGroup(config(), indexOf(tree, item), narrow(info.item.pszText));
    changed(page);
    return answerNotification(page, TRUE);
}

INT_PTR onNotify(HWND page, WPARAM, LPARAM lParam) {
    if (isApplyNotification(lParam)) {
        applyPage(page);
        return answerNotification(page, 0);
    }
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != kTree) return FALSE;
    switch (header->code) {
    case NM_RCLICK: return onRightClick(page);
    case NM_DBLCLK:
        makeSelectedCurrent(page);
        return answerNotification(page, FALSE);
    case TVN_BEGINLABELEDITW:
        stateOf(page).editing = true;
        installLabelEditKeys(TreeView_GetEditControl(treeOf(page)));
        return answerNotification(page, FALSE);
    case TVN_ENDLABELEDITW: return onEndLabelEdit(page, *reinterpret_cast<const NMTVDISPINFOW*>(lParam));
    default: return FALSE;
    }
}

// 1281 passed on by the dialog: the entries of the server or the group menu.
INT_PTR onMenuFill(HWND page, WPARAM wParam, LPARAM lParam) {
    auto* cell = reinterpret_cast<MenuWindow**>(lParam);
    MenuWindow* menu = cell ? *cell : nullptr;
    if (!menu || (wParam != kServerMenu && wParam != kGroupMenu)) return TRUE;
    const ServerPage& state = stateOf(page);
    const int subject = state.subject;
    const bool server = wParam == kServerMenu;
    // A new server from a server's menu goes into that server's group. Read
    // without making the key: a group's subject names no server.
    const ConfigNode* serverGroup =
        server ? config().find("volatile.server." + std::to_string(subject) + ".group") : nullptr;
    const int groupOfServer = serverGroup ? serverGroup->intValue() : subject;
    auto add = [&](const MenuRow& row) {
        if (!state.subjectIsEntry && !row.adds) return;
        if (MenuEntry* entry = addMenuEntryString(menu, static_cast<uint16_t>(wParam), row.label, -1, kMenuEntryKind)) {
            const int argument = server && std::string_view(row.code) == "XCAD" ? groupOfServer : subject;
            entry->command = CommandRequest::create(packCode(row.code), argument);
        }
    };
    if (server)
        for (const MenuRow& row : kServerMenuRows) add(row);
    else
        for (const MenuRow& row : kGroupMenuRows) add(row);
    return TRUE;
}

// 1282 passed on by the dialog: a chosen entry; the request's reference ends here.
INT_PTR onMenuCommand(HWND page, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<CommandRequest*>(lParam);
    if (!request) return TRUE;
    const std::string_view code = request->codeText();
    const int number = request->number();
    HWND tree = treeOf(page);
    if (code == "XCSE") makeSelectedCurrent(page);
    else if (code == "XCAD") newServer(page, number);
    else if (code == "XCDX") removeServerEntry(page, number);
    else if (code == "XCDE") editServer(page, number);
    else if (code == "XCCO") connectNow(page);
    else if (code == "XCGA") newGroup(page);
    else if (code == "XCGD") removeGroup(page, number);
    else if (code == "XCGR") startLabelEdit(page, TreeView_GetSelection(tree));
    request->Release();
    return TRUE;
}

INT_PTR onDestroy(HWND page, WPARAM, LPARAM) {
    serverPages().erase(page);
    return FALSE;
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},     {WM_NOTIFY, onNotify},
    {WM_CONTEXTMENU, onContextMenu},   {kMenuFillMessage, onMenuFill},
    {kCommandMessage, onMenuCommand},  {WM_DESTROY, onDestroy},
};

}  // namespace

INT_PTR CALLBACK serverPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, page, message, wParam, lParam);
}

}  // namespace selk
