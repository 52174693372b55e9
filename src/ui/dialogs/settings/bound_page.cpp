// The pages that are tables of bound controls: identity, window options,
// connection automation and logging (with its folder browser).
#include <windows.h>
#include <shlobj.h>

#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "text/string_table.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

constexpr int kBrowseButton = 20563;
constexpr int kLocationField = 20512;
constexpr int kBrowseTitle = 16662;

const BoundPage* pageOf(HWND page) { return promptState<const BoundPage>(page); }

void recheck(HWND page) {
    const BoundPage* bound = pageOf(page);
    if (!bound) return;
    Win32PageControls controls(page);
    applyEnableRule(*bound, controls);
    reportPage(page, pageDiffers(controls, bound->controls, config()));
}

// The log folder from the system's folder browser, whole: the field takes a full path.
void browseLogFolder(HWND page) {
    const std::wstring title = widen(loadString(kBrowseTitle));
    BROWSEINFOW info{};
    info.hwndOwner = page;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(chosen, path)) SetDlgItemTextW(page, kLocationField, path);
    CoTaskMemFree(chosen);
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
