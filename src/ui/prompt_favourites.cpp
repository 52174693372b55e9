#include "ui/prompt_favourites.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "config/config_node.h"
#include "irc/charset.h"
#include "irc/string_table.h"
#include "platform/prompts.h"
#include "ui/model/prompt_favourites.h"
#include "ui/prompt_dialog.h"
#include "ui/prompt_label_edit.h"

namespace selk {
namespace {

constexpr int kTree = 20535;
constexpr int kJoinOnConnect = 20500;
constexpr int kAddButton = 5123;
constexpr int kDeleteButton = 5122;
constexpr int kRenameButton = 5127;
constexpr int kApplyButton = 5126;
constexpr int kNewEntryText = 16666;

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
    default:
        return FALSE;
    }
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    HWND tree = treeOf(dialog);
    const bool editing = promptState<Favourites>(dialog)->editing;
    switch (LOWORD(wParam)) {
    case kAddButton:
        insertEntry(tree, loadString(kNewEntryText));
        changed(dialog);
        return TRUE;
    case kDeleteButton:
        if (HTREEITEM item = TreeView_GetSelection(tree)) {
            TreeView_DeleteItem(tree, item);
            changed(dialog);
        }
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

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_NOTIFY, onNotify},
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
