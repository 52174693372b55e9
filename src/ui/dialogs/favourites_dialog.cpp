#include "ui/dialogs/favourites_dialog.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "config/config_node.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/prompts.h"
#include "platform/window_messages.h"
#include "portable_ui/forms/favourites_form.h"
#include "text/string_names.h"
#include "text/string_table.h"
#include "text/utf8.h"
#include "ui/chrome/menu_window.h"
#include "ui/chrome/menu_window_popup.h"
#include "ui/dialogs/context_menu_keys.h"
#include "ui/dialogs/label_edit.h"
#include "ui/dialogs/prompt_dialog.h"

namespace selk {
namespace {

constexpr int kTree = 20535;
constexpr int kJoinOnConnect = 20500;
constexpr int kAddButton = 5123;
constexpr int kDeleteButton = 5122;
constexpr int kRenameButton = 5127;
constexpr int kApplyButton = 5126;
using text::kNewEntryText;
constexpr uint16_t kEntryMenu = 3002;
constexpr unsigned kMenuEntryKind = 4;

// The entry menu's rows: label, the code the chosen row comes back with.
struct EntryMenuRow {
    int label;
    const char* code;
};
constexpr EntryMenuRow kEntryMenuRows[] = {
    {text::kRenameLabel, "XEQR"},
    {text::kDeleteLabel, "XEQD"},
    {text::kAddLabel, "XEAD"},
};

struct Favourites {
    bool editing = false;
};

HWND treeOf(HWND dialog) { return GetDlgItem(dialog, kTree); }

std::u16string wideOf(std::string_view text) { return utf8ToUtf16(text); }

void insertEntry(HWND tree, std::string_view text) {
    std::u16string wide = wideOf(text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = reinterpret_cast<wchar_t*>(wide.data());
    TreeView_InsertItem(tree, &insert);
}

std::string entryText(HWND tree, HTREEITEM item) {
    wchar_t text[512] = {};
    TVITEMW entry{};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = text;
    entry.cchTextMax = 512;
    TreeView_GetItem(tree, &entry);
    return utf16ToUtf8(reinterpret_cast<const char16_t*>(text));
}

std::vector<std::string> entriesInOrder(HWND tree) {
    std::vector<std::string> entries;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        entries.push_back(entryText(tree, item));
    return entries;
}

void changed(HWND dialog) { enablePromptItem(dialog, kApplyButton, true); }

void apply(HWND dialog) {
    storeFavourites(config(), entriesInOrder(treeOf(dialog)),
                    IsDlgButtonChecked(dialog, kJoinOnConnect) == BST_CHECKED);
    enablePromptItem(dialog, kApplyButton, false);
}

void addEntry(HWND dialog) {
    insertEntry(treeOf(dialog), loadString(kNewEntryText));
    changed(dialog);
}

void deleteEntry(HWND dialog) {
    HWND tree = treeOf(dialog);
    if (HTREEITEM item = TreeView_GetSelection(tree)) {
        TreeView_DeleteItem(tree, item);
        changed(dialog);
    }
}

void startRename(HWND dialog) {
    HWND tree = treeOf(dialog);
    if (HTREEITEM item = TreeView_GetSelection(tree)) {
        SetFocus(tree);
        TreeView_EditLabel(tree, item);
    }
}

INT_PTR answer(HWND dialog, LRESULT result) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM lParam) {
    setPromptState(dialog, lParam);
    installContextMenuKeys(treeOf(dialog));
    CheckDlgButton(dialog, kJoinOnConnect, config().isYes("options.joinonconnect") ? BST_CHECKED : BST_UNCHECKED);
    for (const std::string& entry : favouritesAtOpening(config())) insertEntry(treeOf(dialog), entry);
    enablePromptItem(dialog, kApplyButton, false);
    enablePromptItem(dialog, kDeleteButton, TreeView_GetSelection(treeOf(dialog)) != nullptr);
    return TRUE;
}

INT_PTR onBeginLabelEdit(HWND dialog) {
    promptState<Favourites>(dialog)->editing = true;
    installLabelEditKeys(TreeView_GetEditControl(treeOf(dialog)));
    return answer(dialog, FALSE);
}

INT_PTR onEndLabelEdit(HWND dialog, const NMTVDISPINFOW& info) {
    Favourites& state = *promptState<Favourites>(dialog);
    // Hiding the editor moves the focus, and the tree may report the same edit a
    // second time, now with the text (seen under Wine after a cancelled edit):
    // only the first report counts.
    if (!state.editing) return answer(dialog, FALSE);
    state.editing = false;
    // No text: the edit was dropped. An empty name is no favourite: the old one stays.
    if (!info.item.pszText || !info.item.pszText[0]) return answer(dialog, FALSE);
    HWND tree = treeOf(dialog);
    TVITEMW entry{};
    entry.mask = TVIF_TEXT;
    entry.hItem = info.item.hItem;
    entry.pszText = info.item.pszText;
    TreeView_SetItem(tree, &entry);
    // The list stays in alphabetical order, the order Apply stores.
    TreeView_SortChildren(tree, TVI_ROOT, FALSE);
    changed(dialog);
    return answer(dialog, FALSE);
}

// A right click on an entry selects it and offers the entry menu at the pointer.
INT_PTR onRightClick(HWND dialog) {
    HWND tree = treeOf(dialog);
    const DWORD at = GetMessagePos();
    POINT screen{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    TVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(tree, &hit.pt);
    HTREEITEM item = TreeView_HitTest(tree, &hit);
    if (!item || !(hit.flags & TVHT_ONITEM)) return answer(dialog, FALSE);
    TreeView_SelectItem(tree, item);
    showPopupMenu(dialog, GetModuleHandleW(nullptr), kEntryMenu, screen);
    return answer(dialog, TRUE);
}

// Shift+F10 or the menu key in the tree (no point given): the entry menu of the
// selected entry, under its label; nothing without one, as a right click beside
// the entries.
INT_PTR onContextMenu(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND tree = treeOf(dialog);
    if (reinterpret_cast<HWND>(wParam) != tree) return FALSE;
    if (static_cast<short>(LOWORD(lParam)) != -1 || static_cast<short>(HIWORD(lParam)) != -1) return TRUE;
    HTREEITEM item = TreeView_GetSelection(tree);
    if (!item || promptState<Favourites>(dialog)->editing) return TRUE;
    TreeView_EnsureVisible(tree, item);
    RECT label{};
    TreeView_GetItemRect(tree, item, &label, TRUE);
    POINT screen{label.left, label.bottom};
    ClientToScreen(tree, &screen);
    showPopupMenu(dialog, GetModuleHandleW(nullptr), kEntryMenu, screen);
    return TRUE;
}

INT_PTR onNotify(HWND dialog, WPARAM, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != kTree) return FALSE;
    switch (header->code) {
    case TVN_SELCHANGEDW:
        enablePromptItem(dialog, kDeleteButton, reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
        return TRUE;
    case TVN_KEYDOWN:
        if (reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey == VK_F2) startRename(dialog);
        return TRUE;
    case TVN_BEGINLABELEDITW:
        return onBeginLabelEdit(dialog);
    case TVN_ENDLABELEDITW:
        return onEndLabelEdit(dialog, *reinterpret_cast<const NMTVDISPINFOW*>(lParam));
    case NM_RCLICK:
        return onRightClick(dialog);
    default:
        return FALSE;
    }
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    HWND tree = treeOf(dialog);
    const bool editing = promptState<Favourites>(dialog)->editing;
    switch (LOWORD(wParam)) {
    case kAddButton:
        addEntry(dialog);
        return TRUE;
    case kDeleteButton:
        deleteEntry(dialog);
        return TRUE;
    case kRenameButton:
        startRename(dialog);
        return TRUE;
    case kJoinOnConnect:
        if (HIWORD(wParam) == BN_CLICKED) changed(dialog);
        return TRUE;
    case kApplyButton:
        apply(dialog);
        return TRUE;
    case IDOK:
        // OK during a rename only ends it, keeping the new text.
        if (editing) {
            TreeView_EndEditLabelNow(tree, FALSE);
        } else {
            apply(dialog);
            EndDialog(dialog, kAnswerOk);
        }
        return TRUE;
    case IDCANCEL:
        if (editing)
            TreeView_EndEditLabelNow(tree, TRUE);
        else
            EndDialog(dialog, kAnswerCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

// 1281: the entry menu asks for its rows.
INT_PTR onMenuFill(HWND, WPARAM wParam, LPARAM lParam) {
    auto* cell = reinterpret_cast<MenuWindow**>(lParam);
    MenuWindow* menu = cell ? *cell : nullptr;
    if (!menu || wParam != kEntryMenu) return TRUE;
    for (const EntryMenuRow& row : kEntryMenuRows)
        if (MenuEntry* entry = addMenuEntryString(menu, kEntryMenu, row.label, -1, kMenuEntryKind))
            entry->command = CommandRequest::create(packCode(row.code), 0);
    return TRUE;
}

// 1282: a chosen row acts like its push button; the request's reference ends here.
INT_PTR onMenuCommand(HWND dialog, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<CommandRequest*>(lParam);
    if (!request) return TRUE;
    const std::string_view code = request->codeText();
    if (code == "XEQR")
        startRename(dialog);
    else if (code == "XEQD")
        deleteEntry(dialog);
    else if (code == "XEAD")
        addEntry(dialog);
    request->Release();
    return TRUE;
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {kMenuFillMessage, onMenuFill},
    {kCommandMessage, onMenuCommand},
    {WM_NOTIFY, onNotify},
    {WM_CONTEXTMENU, onContextMenu},
    {WM_COMMAND, onCommand},
};

INT_PTR CALLBACK favouritesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG && !promptState<Favourites>(dialog)) return FALSE;
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

int runFavouritesDialog(HWND owner) {
    Favourites state;
    return runPromptDialog(owner, kFavouritesDialog, favouritesProc, reinterpret_cast<LPARAM>(&state));
}

}  // namespace selk
