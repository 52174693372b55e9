#include "ui/dialogs/channel_modes_dialog.h"

#include <map>

#include "portable_ui/forms/channel_modes_form.h"
#include "ui/dialogs/prompt_dialog.h"

namespace selk {
namespace {

ChannelModeBlock& blockOf(HWND dialog) { return *promptState<ChannelModeBlock>(dialog); }

INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM lParam) {
    setPromptState(dialog, lParam);
    const ChannelModeBlock& block = blockOf(dialog);
    const bool modes = channelModesEditable(block);
    SendDlgItemMessageW(dialog, kChannelTopicEdit, EM_LIMITTEXT, kChannelTopicBytes, 0);
    SendDlgItemMessageW(dialog, kChannelKeyEdit, EM_LIMITTEXT, kChannelKeyBytes, 0);
    setPromptItemText(dialog, kChannelTopicEdit, block.topic.data());
    enablePromptItem(dialog, kChannelTopicEdit, channelTopicEditable(block));
    for (const ChannelModeCheck& check : channelModeChecks()) {
        CheckDlgButton(dialog, check.control, block.*check.flag ? BST_CHECKED : BST_UNCHECKED);
        enablePromptItem(dialog, check.control, modes);
    }
    setPromptItemText(dialog, kChannelKeyEdit, block.key.data());
    enablePromptItem(dialog, kChannelKeyEdit, modes);
    return TRUE;
}

void storeFields(HWND dialog) {
    std::map<int, bool> checks;
    for (const ChannelModeCheck& check : channelModeChecks())
        checks[check.control] = IsDlgButtonChecked(dialog, check.control) == BST_CHECKED;
    storeChannelModes(blockOf(dialog), checks, promptItemText(dialog, kChannelTopicEdit),
                      promptItemText(dialog, kChannelKeyEdit));
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case IDOK:
        storeFields(dialog);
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

INT_PTR CALLBACK channelModeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG && !promptState<ChannelModeBlock>(dialog)) return FALSE;
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

int runChannelModeDialog(HWND owner, ChannelModeBlock& block) {
    return runPromptDialog(owner, kChannelModeDialog, channelModeProc, reinterpret_cast<LPARAM>(&block));
}

}  // namespace selk
