// The pages that are tables of bound controls: identity, window options,
// connection automation and logging (with its folder browser).
#include <windows.h>

#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "text/string_names.h"
#include "text/string_table.h"
#include "ui/dialogs/numbered_message_box.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/folder_browser.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

constexpr int kBrowseButton = 20563;
constexpr int kLocationField = 20512;
using text::kBrowseTitle;
using text::kFolderRefused, text::kErrorCaption;

const BoundPage* pageOf(HWND page) { return promptState<const BoundPage>(page); }

void recheck(HWND page) {
    const BoundPage* bound = pageOf(page);
    if (!bound) return;
    Win32PageControls controls(page);
    applyEnableRule(*bound, controls);
    reportPage(page, pageDiffers(controls, bound->controls, config()));
}

std::wstring fullPathOf(const std::wstring& path) {
    if (path.empty()) return path;
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    full.resize(written < needed ? written : 0);
    return full.empty() ? path : full;
}

// The log folder from the system's folder browser, opened on the folder the field
// names (relative to the program's folder, the current one). The field takes the
// chosen path whole; a folder without a usable path is refused aloud, never cut.
void browseLogFolder(HWND page) {
    const std::wstring start = fullPathOf(widen(controlText(GetDlgItem(page, kLocationField))));
    const BrowsedFolder folder = browseForFolder(page, widen(loadString(kBrowseTitle)), start);
    if (folder.outcome == BrowsedFolder::Outcome::chosen) SetDlgItemTextW(page, kLocationField, folder.path.c_str());
    else if (folder.outcome == BrowsedFolder::Outcome::unusable)
        messageBox(page, kFolderRefused, kErrorCaption, MB_OK | MB_ICONERROR);
}

INT_PTR onInitDialog(HWND page, WPARAM, LPARAM lParam) {
    setPromptState(page, lParam);
    const BoundPage* bound = pageOf(page);
    if (!bound) return TRUE;
    limitFields(page, bound->controls);
    Win32PageControls controls(page);
    fillControls(controls, bound->controls, config());
    recheck(page);
    return TRUE;
}

INT_PTR onCommand(HWND page, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == kBrowseButton && HIWORD(wParam) == BN_CLICKED && GetDlgItem(page, kLocationField))
        browseLogFolder(page);
    recheck(page);
    return FALSE;
}

INT_PTR onNotify(HWND page, WPARAM, LPARAM lParam) {
    const BoundPage* bound = pageOf(page);
    if (!bound || !isApplyNotification(lParam)) return FALSE;
    Win32PageControls controls(page);
    applyControls(controls, bound->controls, config());
    if (bound->afterApply) bound->afterApply(controls, config());
    return answerNotification(page, 0);
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
    {WM_NOTIFY, onNotify},
};

}  // namespace

INT_PTR CALLBACK boundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, page, message, wParam, lParam);
}

DLGPROC settingsPageProc(PageKind kind) {
    switch (kind) {
    case PageKind::serverList: return serverPageProc;
    case PageKind::integration: return integrationPageProc;
    case PageKind::aliases: return aliasesPageProc;
    case PageKind::skin: return skinPageProc;
    default: return boundPageProc;
    }
}

}  // namespace selk
