#pragma once
// The message view of a chat window: a read-only RichEdit 2.0 control that is only
// ever appended to, behind the pane procedure.
#include <windows.h>

#include <memory>

#include "platform/main_window.h"
#include "platform/message_view.h"

namespace selk {

class MessageViewWin32 final : public MessageView {
public:
    // unicode: "RichEdit20W" with wide text, else "RichEdit20A" with ANSI text.
    MessageViewWin32(HWND window, bool unicode) : window_(window), unicode_(unicode) {}
    ~MessageViewWin32() override;
    MessageViewWin32(const MessageViewWin32&) = delete;
    MessageViewWin32& operator=(const MessageViewWin32&) = delete;

    void show(int showCommand) override;
    void move(const PaneRect& rect) override;
    void clear() override;
    void setFormat(const CharFormat& format) override;
    void append(std::u16string_view text) override;
    void setBackground(uint32_t color) override;

    HWND window() const { return window_; }

private:
    void applyFormat();

    HWND window_;
    bool unicode_;
    COLORREF color_ = 0;
    std::wstring face_;
    bool formatted_ = false;
    bool applied_ = false;   // the end of the view already has this format
};

// The view as a chat window wants it: a child of the main window with the styles,
// size, event mask and frame element of the options. nullptr when the control
// cannot be made (RICHED20.DLL not loaded).
std::unique_ptr<MessageViewWin32> createMessageViewWin32(HWND parent, HINSTANCE instance,
                                                         const MessageViewOptions& options, bool unicode);

}  // namespace selk
