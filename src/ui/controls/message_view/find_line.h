#pragma once
// The find line of a message view (Ctrl+F): a small edit field along the view's
// bottom edge. Enter and F3 find the next match upward, Shift+F3 goes back down,
// Escape closes it and the keyboard goes back to the input line.
#include <windows.h>

#include <string>

namespace selk {

class ChatViewWin32;

class FindLine {
public:
    explicit FindLine(ChatViewWin32& view) : view_(view) {}
    FindLine(const FindLine&) = delete;
    FindLine& operator=(const FindLine&) = delete;

    // Shows the line (made the first time) and gives it the keyboard.
    void open();
    void close();
    bool isOpen() const { return field_ && open_; }
    // Height taken from the bottom of the view while open, 0 when closed.
    int height() const;
    void place(int width, int viewHeight, int lineHeight);
    std::u16string text() const;
    HWND field() const { return field_; }

private:
    static LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam);

    ChatViewWin32& view_;
    HWND field_ = nullptr;
    WNDPROC base_ = nullptr;
    int height_ = 0;
    bool open_ = false;
};

}  // namespace selk
