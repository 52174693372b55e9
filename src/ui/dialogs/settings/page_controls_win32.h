#pragma once
// A page's controls as the portable page rules see them: wide controls, UTF-8 texts.
#include <windows.h>

#include "portable_ui/forms/page_controls.h"
#include "portable_ui/forms/settings_binding.h"

namespace selk {

struct Win32PageControls final : PageControls {
    explicit Win32PageControls(HWND page) : page(page) {}
    HWND page;

    bool exists(int control) const override;
    bool checked(int control) const override;
    void setChecked(int control, bool checked) override;
    std::string text(int control) const override;
    void setText(int control, std::string_view text) override;
    std::optional<int> selectedData(int control) const override;
    void enable(int control, bool enabled) override;
};

// The characters each bound edit field takes.
void limitFields(HWND page, std::span<const BoundControl> controls);

// A control's whole text as UTF-8, and a UTF-8 text into a control.
std::string controlText(HWND control);
void setControlText(HWND control, std::string_view text);

// A dialog procedure's answer to a notification that wants a result.
INT_PTR answerNotification(HWND dialog, LRESULT result);

}  // namespace selk
