#include "ui/dialogs/numbered_message_box.h"

#include <string>

#include "platform/win32/wide.h"
#include "text/string_table.h"
#include "ui/controls/control_classes.h"

namespace selk {
namespace {

std::wstring boxText(const BoxText& text) {
    if (const int* number = std::get_if<int>(&text)) return widen(loadString(*number, kBoxTextLimit));
    return widen(std::get<std::string_view>(text));
}

}  // namespace

int messageBox(HWND owner, BoxText text, BoxText caption, UINT style) {
    std::wstring body = boxText(text);
    std::wstring title = boxText(caption);
    hookControlClasses();   // the box in the skinned dialog frame
    return MessageBoxW(owner, body.c_str(), title.c_str(), style);
}

}  // namespace selk
