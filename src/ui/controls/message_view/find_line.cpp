#include "ui/controls/message_view/find_line.h"

#include <algorithm>

#include "ui/controls/control_classes.h"
#include "ui/controls/message_view/chat_view.h"
#include "ui/metrics.h"

namespace selk {
namespace {

// Room for the longest status beside the field.
int statusWidth(HWND status) {
    const int length = GetWindowTextLengthW(status);
    if (!status || length == 0) return 0;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(status, text.data(), length + 1)));
    HDC dc = GetDC(status);
    HGDIOBJ old = SelectObject(dc, dialogFont(status));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(status, dc);
    return size.cx + scale(status, 12);
}

}  // namespace

void FindLine::open() {
    HWND view = view_.window();
    if (!field_ && view) {
        hookControlClasses();   // the status text beside the field is a skinned static
        field_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, view,
                                 nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(view, GWLP_HINSTANCE)),
                                 nullptr);
        if (!field_) return;
        SendMessageW(field_, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont(view)), FALSE);
        SendMessageW(field_, EM_LIMITTEXT, 256, 0);
        status_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT, 0, 0, 10, 10, view, nullptr,
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(view, GWLP_HINSTANCE)), nullptr);
        if (status_)
            SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont(view)), FALSE);
        // The field's own user value is free: it leads back to this line.
        SetWindowLongPtrW(field_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        base_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(field_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FindLine::fieldProcedure)));
    }
    if (!field_) return;
    setStatus(u"");
    ShowWindow(field_, SW_SHOW);
    open_ = true;
    SetFocus(field_);
    SendMessageW(field_, EM_SETSEL, 0, -1);
}

void FindLine::close() {
    open_ = false;
    if (field_) ShowWindow(field_, SW_HIDE);
    setStatus(u"");
}

void FindLine::setStatus(const std::u16string& status) {
    if (!status_) return;
    SetWindowTextW(status_, reinterpret_cast<const wchar_t*>(status.c_str()));
    ShowWindow(status_, open_ && !status.empty() ? SW_SHOWNA : SW_HIDE);
    place(width_, top_ + height_, lineHeight_);
}

int FindLine::height() const { return isOpen() ? height_ : 0; }

void FindLine::place(int width, int viewHeight, int lineHeight) {
    HWND view = view_.window();
    const int pad = scale(view, 6);
    lineHeight_ = lineHeight;
    height_ = lineHeight + pad;
    width_ = width;
    top_ = viewHeight - height_;
    const int besides = std::min(statusWidth(status_), width / 2);
    if (field_) MoveWindow(field_, 0, top_, width - besides, height_, TRUE);
    if (status_)
        MoveWindow(status_, width - besides + pad, top_ + pad / 2, std::max(besides - pad, 0), height_ - pad / 2, TRUE);
}

std::u16string FindLine::text() const {
    if (!field_) return {};
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(field_, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

LRESULT CALLBACK FindLine::fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* line = reinterpret_cast<FindLine*>(GetWindowLongPtrW(field, GWLP_USERDATA));
    if (!line) return DefWindowProcW(field, message, wParam, lParam);
    WNDPROC base = line->base_;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            line->view_.find(FindDirection::kUp);
            return 0;
        }
        if (wParam == VK_F3 || wParam == VK_ESCAPE || wParam == VK_PRIOR || wParam == VK_NEXT) {
            line->view_.key(wParam);
            return 0;
        }
        break;
    case WM_CHAR:
        // Enter and Escape are keys of the line, not characters of its text.
        if (wParam == L'\r' || wParam == 0x1B) return 0;
        // A changed text has not been looked for yet.
        line->setStatus(u"");
        break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(base, field, message, wParam, lParam);
    case WM_NCDESTROY:
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        SetWindowLongPtrW(field, GWLP_USERDATA, 0);
        line->field_ = nullptr;
        line->status_ = nullptr;
        break;
    default: break;
    }
    return CallWindowProcW(base, field, message, wParam, lParam);
}

}  // namespace selk
