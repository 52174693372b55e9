#include "ui/dialogs/about_box.h"

#include "chat/format_text.h"
#include "config/config_node.h"
#include "irc/commands/command_context.h"
#include "platform/prompts.h"
#include "text/string_table.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/open_address.h"
#include "update/program_version.h"

namespace selk {
namespace {

constexpr int kCloseButton = 8;
constexpr int kPageButton = 5125;
constexpr int kVersionLine = 24668;

// The focus goes to "закрыть", not into the developers' list, which would show
// all its text selected.
INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM) {
    setPromptItemText(dialog, kVersionLine, formatString(loadString(kVersionLine), programVersionText()));
    SetFocus(GetDlgItem(dialog, kCloseButton));
    return FALSE;
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case kPageButton:
        // A page the shell refuses (not an http, https or mailto address) still closes the box.
        openAddress(dialog, config().value(kWebsiteKey), SW_SHOWMAXIMIZED);
        EndDialog(dialog, kAnswerOk);
        return TRUE;
    case kCloseButton:
        EndDialog(dialog, kAnswerOk);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, kAnswerCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
};

INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

int runAboutBox(HWND owner) { return runPromptDialog(owner, kAboutDialog, aboutProc, 0); }

}  // namespace selk
