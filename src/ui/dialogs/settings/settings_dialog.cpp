#include "ui/dialogs/settings/settings_dialog.h"

#include <commctrl.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "irc/commands/command_request.h"
#include "platform/prompts.h"
#include "platform/window_messages.h"
#include "portable_ui/forms/settings_pages.h"
#include "skin/skin_color.h"
#include "text/string_table.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

struct PageSlot {
    HWND window = nullptr;
    bool changed = false;
    std::string caption;
};

struct SettingsState {
    int start = 0;
    std::array<PageSlot, kSettingsPages.size()> pages;
};

const SettingsHooks* runningHooks = nullptr;

SettingsState& stateOf(HWND dialog) { return *promptState<SettingsState>(dialog); }

HWND pageList(HWND dialog) { return GetDlgItem(dialog, kPageList); }

void updateApply(HWND dialog) {
    bool any = false;
    for (const PageSlot& slot : stateOf(dialog).pages) any = any || (slot.window && slot.changed);
    enablePromptItem(dialog, kApplyButton, any);
}

// A copy of the page's template as a child of the dialog, at 88,8 dialog units.
HWND createPage(HWND dialog, size_t row) {
    const SettingsPageRow& page = kSettingsPages[row];
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(page.templateId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    if (!bytes || size < 26) return nullptr;
    std::vector<unsigned char> copy(static_cast<const unsigned char*>(bytes),
                                    static_cast<const unsigned char*>(bytes) + size);
    // An extended template begins with version 1 and the signature 0xFFFF.
    const bool extended = copy[2] == 0xFF && copy[3] == 0xFF;
    const size_t styleAt = extended ? 12 : 0, xAt = extended ? 18 : 10;
    DWORD style;
    std::memcpy(&style, &copy[styleAt], 4);
    // Child, tab stop, control; no popup or caption. Made hidden and shown by the
    // caller: the system gives a visible control dialog's first control the
    // keyboard as it is made, which would take it from the page list while the
    // user walks the list with the arrow keys.
    style = (style & 0x6F3DF7FF) | 0x40010400;
    std::memcpy(&copy[styleAt], &style, 4);
    const short x = 88, y = 8;
    std::memcpy(&copy[xAt], &x, 2);
    std::memcpy(&copy[xAt + 2], &y, 2);
    const BoundPage* bound = boundPage(page.kind);
    return CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), dialog,
                                      settingsPageProc(page.kind), reinterpret_cast<LPARAM>(bound));
}

void showSelectedPage(HWND dialog) {
    SettingsState& state = stateOf(dialog);
    HWND list = pageList(dialog);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    const LRESULT row = SendMessageW(list, LB_GETITEMDATA, selected, 0);
    if (row < 0 || static_cast<size_t>(row) >= state.pages.size()) return;
    for (size_t i = 0; i < state.pages.size(); ++i)
        if (state.pages[i].window && i != static_cast<size_t>(row)) ShowWindow(state.pages[i].window, SW_HIDE);
    PageSlot& slot = state.pages[row];
    if (!slot.window) {
        slot.window = createPage(dialog, static_cast<size_t>(row));
        slot.changed = false;
    }
    if (slot.window) ShowWindow(slot.window, SW_SHOW);
    updateApply(dialog);
}

HWND shownPage(HWND dialog) {
    for (const PageSlot& slot : stateOf(dialog).pages)
        if (slot.window && IsWindowVisible(slot.window)) return slot.window;
    return nullptr;
}

INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM lParam) {
    setPromptState(dialog, lParam);
    SettingsState& state = stateOf(dialog);
    std::vector<std::string> captions;
    for (size_t row = 0; row < kSettingsPages.size(); ++row) {
        state.pages[row] = PageSlot{};
        state.pages[row].caption = loadString(kSettingsPages[row].captionId);
        captions.push_back(state.pages[row].caption);
    }
    const ListedPages listed = listedPages(config(), captions, state.start);
    HWND list = pageList(dialog);
    for (int row : listed.rows) {
        // The list sorts its rows; the page's row number travels with its caption.
        const LRESULT index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state.pages[row].caption.c_str()));
        if (index >= 0) SendMessageW(list, LB_SETITEMDATA, index, row);
    }
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessageW(list, LB_GETITEMDATA, i, 0) == listed.shown) SendMessageW(list, LB_SETCURSEL, i, 0);
    showSelectedPage(dialog);
    enablePromptItem(dialog, kApplyButton, false);
    // The page list has the keyboard, whatever the new page did with the focus.
    SetFocus(list);
    return FALSE;
}

// OK and Apply: the shown page sees the command first, then every page that
// exists writes itself, then the program takes the new settings into use.
void applyAll(HWND dialog, WPARAM wParam, LPARAM lParam) {
    SettingsState& state = stateOf(dialog);
    for (const PageSlot& slot : state.pages)
        if (slot.window && IsWindowVisible(slot.window) &&
            SendMessageW(slot.window, WM_COMMAND, wParam, lParam) == 0)
            break;
    enablePromptItem(dialog, kApplyButton, false);
    for (PageSlot& slot : state.pages) {
        if (!slot.window) continue;
        NMHDR header{dialog, 0, static_cast<UINT>(-202)};   // PSN_APPLY
        SendMessageW(slot.window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        slot.changed = false;
    }
    if (runningHooks && runningHooks->bringInLine) runningHooks->bringInLine(dialog);
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kPageList:
        if (HIWORD(wParam) == LBN_SELCHANGE) showSelectedPage(dialog);
        return TRUE;
    case IDOK:
        applyAll(dialog, wParam, lParam);
        EndDialog(dialog, kAnswerOk);
        return TRUE;
    case kApplyButton:
        applyAll(dialog, wParam, lParam);
        updateApply(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, kAnswerCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR onPageReport(HWND dialog, WPARAM page, bool changed) {
    for (PageSlot& slot : stateOf(dialog).pages)
        if (slot.window == reinterpret_cast<HWND>(page)) slot.changed = changed;
    updateApply(dialog);
    return TRUE;
}

INT_PTR onPageChanged(HWND dialog, WPARAM page, LPARAM) { return onPageReport(dialog, page, true); }
INT_PTR onPageUnchanged(HWND dialog, WPARAM page, LPARAM) { return onPageReport(dialog, page, false); }

// Popup menus opened from a page belong to the dialog, the top-level window:
// their questions and chosen entries go on to the page that is shown.
INT_PTR onMenuFill(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (HWND page = shownPage(dialog)) SendMessageW(page, kMenuFillMessage, wParam, lParam);
    return TRUE;
}

INT_PTR onMenuCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (HWND page = shownPage(dialog)) {
        SendMessageW(page, kCommandMessage, wParam, lParam);
    } else if (auto* request = reinterpret_cast<CommandRequest*>(lParam)) {
        request->Release();
    }
    return TRUE;
}

INT_PTR onCtlColorListBox(HWND, WPARAM dc, LPARAM) {
    const SkinColorPair& colours = skinColors()[kColorListbox];
    SetTextColor(reinterpret_cast<HDC>(dc), colours.text);
    SetBkColor(reinterpret_cast<HDC>(dc), colours.background);
    return reinterpret_cast<INT_PTR>(skinBrush(kColorListbox));
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},     {WM_COMMAND, onCommand},
    {kPageChanged, onPageChanged},     {kPageUnchanged, onPageUnchanged},
    {kMenuFillMessage, onMenuFill},    {kCommandMessage, onMenuCommand},
    {WM_CTLCOLORLISTBOX, onCtlColorListBox},
};

INT_PTR CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG && !promptState<SettingsState>(dialog)) return FALSE;
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

const SettingsHooks& settingsHooks() {
    static const SettingsHooks none;
    return runningHooks ? *runningHooks : none;
}

int runSettingsDialog(HWND owner, int start, const SettingsHooks& hooks) {
    SettingsState state;
    state.start = start;
    const SettingsHooks* outer = runningHooks;
    runningHooks = &hooks;
    const int result = runPromptDialog(owner, kSettingsDialog, settingsProc, reinterpret_cast<LPARAM>(&state));
    runningHooks = outer;
    return result;
}

}  // namespace selk
