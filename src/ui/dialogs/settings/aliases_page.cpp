// The aliases page shows every alias and its command; it changes nothing.
#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "portable_ui/forms/prompt_text.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

constexpr int kAliasBox = 20533;
constexpr int kCommandField = 20534;

void showSelected(HWND page) {
    HWND box = GetDlgItem(page, kAliasBox);
    const std::string name = controlText(box);
    std::string command;
    if (!name.empty())
        if (const ConfigNode* aliases = config().find("aliases"))
            if (const ConfigNode* alias = aliases->find("." + name)) command = alias->value();
    setControlText(GetDlgItem(page, kCommandField), command);
}

INT_PTR onInitDialog(HWND page, WPARAM, LPARAM) {
    HWND box = GetDlgItem(page, kAliasBox);
    if (const ConfigNode* aliases = config().find("aliases"))
        for (const auto& alias : aliases->children())
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(alias->name()).c_str()));
    SendMessageW(box, CB_SETCURSEL, 0, 0);
    showSelected(page);
    return TRUE;
}

INT_PTR onCommand(HWND page, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == kAliasBox && HIWORD(wParam) == CBN_SELCHANGE) showSelected(page);
    reportPage(page, false);
    return FALSE;
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
};

}  // namespace

INT_PTR CALLBACK aliasesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, page, message, wParam, lParam);
}

}  // namespace selk
