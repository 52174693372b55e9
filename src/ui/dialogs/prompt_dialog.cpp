#include "ui/dialogs/prompt_dialog.h"

#include <commctrl.h>

#include "platform/prompts.h"
#include "ui/controls/control_classes.h"
#include "text/utf8.h"

namespace selk {
namespace {

// A dialog procedure's answer for a message it does not process.
LRESULT notProcessed(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

INT_PTR dispatchPrompt(std::span<const PromptHandler> handlers, HWND dialog, UINT message, WPARAM wParam,
                       LPARAM lParam) {
    return dispatchMessage(handlers, dialog, dialog, message, wParam, lParam, notProcessed);
}

int runPromptDialog(HWND owner, int dialog, DLGPROC procedure, LPARAM parameter) {
    // The common controls (the tree views of the favourites and the settings) are
    // loaded with the first dialog, not at start: the main window has none.
    InitCommonControls();
    hookControlClasses();
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialog), owner, procedure, parameter);
    return result <= 0 ? kAnswerCancel : static_cast<int>(result);
}

void setPromptState(HWND dialog, LPARAM state) { SetWindowLongPtrW(dialog, DWLP_USER, state); }

std::string promptItemText(HWND dialog, int control) {
    HWND item = GetDlgItem(dialog, control);
    if (!item) return {};
    const int length = GetWindowTextLengthW(item);
    if (length <= 0) return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int read = GetWindowTextW(item, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return utf16ToUtf8(text);
}

void setPromptItemText(HWND dialog, int control, std::string_view text) {
    const std::u16string wide = utf8ToUtf16(text);
    SetDlgItemTextW(dialog, control, reinterpret_cast<const wchar_t*>(wide.c_str()));
}

void enablePromptItem(HWND dialog, int control, bool enabled) {
    if (HWND item = GetDlgItem(dialog, control)) EnableWindow(item, enabled);
}

}  // namespace selk
