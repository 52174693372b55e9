#pragma once
// What the prompt dialogs share: a dialog procedure as a table of handlers, a
// modal run from the program's templates, and field texts in UTF-8.
#include <windows.h>

#include <span>
#include <string>
#include <string_view>

#include "ui/message_table.h"

namespace selk {

using PromptHandler = MessageRow<HWND, INT_PTR>;

// The handler of the message, or FALSE (the default processing) when it has none.
INT_PTR dispatchPrompt(std::span<const PromptHandler> handlers, HWND dialog, UINT message, WPARAM wParam,
                       LPARAM lParam);

// Runs the template modally over owner; the dialog's result, or kAnswerCancel when
// the dialog could not be made.
int runPromptDialog(HWND owner, int dialog, DLGPROC procedure, LPARAM parameter);

// The state a dialog was given at its initialisation, found again by later handlers.
template <typename T>
T* promptState(HWND dialog) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
}
void setPromptState(HWND dialog, LPARAM state);

// A control's whole text as UTF-8, and a UTF-8 text put into a control.
std::string promptItemText(HWND dialog, int control);
void setPromptItemText(HWND dialog, int control, std::string_view text);
void enablePromptItem(HWND dialog, int control, bool enabled);

}  // namespace selk
