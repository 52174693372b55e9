#include "ui/dialogs/settings/page_controls_win32.h"

#include "platform/win32/wide.h"
#include "ui/dialogs/settings/settings_messages.h"

namespace selk {

std::string controlText(HWND control) {
    if (!control) return {};
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(control, text.data(), length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return narrow(text);
}

void setControlText(HWND control, std::string_view text) {
    if (control) SetWindowTextW(control, widen(text).c_str());
}

bool Win32PageControls::exists(int control) const { return GetDlgItem(page, control) != nullptr; }

bool Win32PageControls::checked(int control) const { return IsDlgButtonChecked(page, control) == BST_CHECKED; }

void Win32PageControls::setChecked(int control, bool on) { CheckDlgButton(page, control, on ? BST_CHECKED : BST_UNCHECKED); }

std::string Win32PageControls::text(int control) const { return controlText(GetDlgItem(page, control)); }

void Win32PageControls::setText(int control, std::string_view text) { setControlText(GetDlgItem(page, control), text); }

std::optional<int> Win32PageControls::selectedData(int control) const {
    HWND box = GetDlgItem(page, control);
    const LRESULT selected = box ? SendMessageW(box, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (selected == CB_ERR) return std::nullopt;
    return static_cast<int>(SendMessageW(box, CB_GETITEMDATA, selected, 0));
}

void Win32PageControls::enable(int control, bool on) {
    if (HWND item = GetDlgItem(page, control)) EnableWindow(item, on);
}

void limitFields(HWND page, std::span<const BoundControl> controls) {
    for (const BoundControl& bound : controls)
        if (bound.kind == Binding::edit)
            SendDlgItemMessageW(page, bound.control, EM_LIMITTEXT, bound.characters, 0);
}

INT_PTR answerNotification(HWND dialog, LRESULT result) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

void reportPage(HWND page, bool differs) {
    SendMessageW(GetParent(page), differs ? kPageChanged : kPageUnchanged, reinterpret_cast<WPARAM>(page), 0);
}

bool isApplyNotification(LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return header && static_cast<int>(header->code) == -202;   // PSN_APPLY
}

}  // namespace selk
