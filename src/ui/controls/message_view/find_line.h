#pragma once
// The find line of a message view (Ctrl+F): a small edit field along the view's
// bottom edge. Enter and F3 find the next match upward, Shift+F3 goes back down,
// Escape closes it and the keyboard goes back to the input line. A search that
// finds nothing, or went on from the other end, says so at the line's right end
// until the text is changed or the next search.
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
    // What the last search has to say (empty: nothing); shown beside the field.
    void setStatus(const std::u16string& status);
    HWND statusWindow() const { return status_; }

private:
    static LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam);

    ChatViewWin32& view_;
    HWND field_ = nullptr;
    HWND status_ = nullptr;   // a static text beside the field; hidden while empty
    WNDPROC base_ = nullptr;
    int height_ = 0;
    int lineHeight_ = 0;   // the view's line, which the field's height is made from
    int width_ = 0, top_ = 0;
    bool open_ = false;
};

}  // namespace selk
