#include "ui/controls/message_view/find_line.h"

#include "ui/controls/message_view/chat_view.h"

namespace selk {

void FindLine::open() {
    HWND view = view_.window();
    if (!field_ && view) {
        field_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, view,
                                 nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(view, GWLP_HINSTANCE)),
                                 nullptr);
        if (!field_) return;
        SendMessageW(field_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        SendMessageW(field_, EM_LIMITTEXT, 256, 0);
        // The field's own user value is free: it leads back to this line.
        SetWindowLongPtrW(field_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        base_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(field_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FindLine::fieldProcedure)));
    }
    if (!field_) return;
    ShowWindow(field_, SW_SHOW);
    open_ = true;
    SetFocus(field_);
    SendMessageW(field_, EM_SETSEL, 0, -1);
}

void FindLine::close() {
    open_ = false;
    if (field_) ShowWindow(field_, SW_HIDE);
}

int FindLine::height() const { return isOpen() ? height_ : 0; }

void FindLine::place(int width, int viewHeight, int lineHeight) {
    height_ = lineHeight + 6;
    if (field_) MoveWindow(field_, 0, viewHeight - height_, width, height_, TRUE);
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
        break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(base, field, message, wParam, lParam);
    case WM_NCDESTROY:
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        SetWindowLongPtrW(field, GWLP_USERDATA, 0);
        line->field_ = nullptr;
        break;
    default: break;
    }
    return CallWindowProcW(base, field, message, wParam, lParam);
}

}  // namespace selk
