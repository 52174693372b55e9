#include "ui/dialogs/prompt_form_dialog.h"

#include "config/config_node.h"
#include "platform/prompts.h"
#include "portable_ui/forms/prompt_form.h"
#include "ui/dialogs/prompt_dialog.h"

namespace selk {
namespace {

const PromptForm& formOf(HWND dialog) { return *promptState<const PromptForm>(dialog); }

PromptValues readValues(HWND dialog, const PromptForm& form) {
    PromptValues values;
    for (const PromptField& field : form.fields) {
        if (field.kind == PromptControl::check)
            values.checks[field.control] = IsDlgButtonChecked(dialog, field.control) == BST_CHECKED;
        else
            values.texts[field.control] = promptItemText(dialog, field.control);
    }
    return values;
}

void updateOk(HWND dialog) {
    const PromptForm& form = formOf(dialog);
    enablePromptItem(dialog, IDOK, promptOkEnabled(form, readValues(dialog, form)));
}

INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM lParam) {
    setPromptState(dialog, lParam);
    const PromptForm& form = formOf(dialog);
    const PromptValues values = promptValuesAtOpening(form, config());
    for (const PromptField& field : form.fields) {
        if (field.kind == PromptControl::check) {
            CheckDlgButton(dialog, field.control, values.checks.at(field.control) ? BST_CHECKED : BST_UNCHECKED);
            continue;
        }
        // Nothing longer than the field's buffer can be typed (ASCII fills it).
        SendDlgItemMessageW(dialog, field.control, EM_LIMITTEXT, field.maxBytes, 0);
        setPromptItemText(dialog, field.control, values.texts.at(field.control));
    }
    enablePromptItem(dialog, IDCANCEL, promptCancelAllowed(form, config()));
    updateOk(dialog);
    return TRUE;
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    const PromptForm& form = formOf(dialog);
    const int control = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE && control == form.watched) {
        updateOk(dialog);
    } else if (control == IDOK) {
        // Enter reaches here even while OK is disabled; the store refuses it then.
        if (storePromptValues(form, readValues(dialog, form), config())) EndDialog(dialog, kAnswerOk);
    } else if (control == IDCANCEL) {
        // Escape and the close box come here too: with no Cancel, a value must be given.
        if (promptCancelAllowed(form, config())) EndDialog(dialog, kAnswerCancel);
    } else {
        return FALSE;
    }
    return TRUE;
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
};

INT_PTR CALLBACK formProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages before the initialisation find no form.
    if (message != WM_INITDIALOG && !promptState<const PromptForm>(dialog)) return FALSE;
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

int runPromptForm(HWND owner, int dialog) {
    const PromptForm* form = promptForm(dialog);
    if (!form) return kAnswerCancel;
    return runPromptDialog(owner, dialog, formProc, reinterpret_cast<LPARAM>(form));
}

}  // namespace selk
