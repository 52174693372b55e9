#pragma once
// The message view of a chat window: a read-only RichEdit 2.0 control that is only
// ever appended to, behind the pane procedure.
//
// Appended text waits in the view and goes into the control in one insertion: at
// the latest when the program turns to its next message (a flush request posted to
// the control), and before the control handles anything else, so nothing that
// reads or draws the control ever sees it without the text appended so far. Each
// insertion into a visible rich edit control costs as much as drawing it; a flood
// of lines taken one insertion each would be drawn line by line.
//
// The mouse: releasing the button copies the selection, then drops it and hands
// the keyboard back to the parent; a double click on an address asks the owner to
// open it instead of selecting the word.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/chat_host.h"
#include "platform/message_view.h"
#include "portable_ui/rich_text_runs.h"
#include "ui/controls/chat_pane.h"

namespace selk {

class MessageViewWin32 final : public MessageView, private PaneOwner {
public:
    // unicode: "RichEdit20W" with wide text, else "RichEdit20A" with ANSI text.
    MessageViewWin32(HWND window, bool unicode, AddressOpener openAddress);
    ~MessageViewWin32() override;
    MessageViewWin32(const MessageViewWin32&) = delete;
    MessageViewWin32& operator=(const MessageViewWin32&) = delete;

    void show(int showCommand) override;
    void move(const PaneRect& rect) override;
    void clear() override;
    void appendLine(std::span<const TextRun> runs) override;
    void setBackground(uint32_t color) override;

    // Puts the waiting text into the control; nothing when none waits.
    void flush();

    HWND window() const { return window_; }

private:
    void flushOutput() override { flush(); }
    bool takeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void onButtonUp();
    bool onDoubleClick(LPARAM point);
    std::wstring range(LONG from, LONG to) const;
    void append(std::u16string_view text);
    void applyFace(const std::wstring& face, COLORREF color);
    void insertWaiting(const std::wstring& face);

    HWND window_;
    bool unicode_;
    AddressOpener openAddress_;
    bool hasLines_ = false;             // a paragraph mark goes before the next line
    COLORREF color_ = 0;
    std::wstring face_;                 // of the next text; empty keeps the view's
    std::wstring waitingFace_;          // the face the waiting runs go in with
    std::vector<ColorRun> waiting_;
    bool flushPosted_ = false;
    bool flushing_ = false;
};

// The view as a chat window wants it: a child of the main window with the styles,
// size and frame element of the options, telling openAddress which addresses the
// user asks for. nullptr when the control cannot be made (RICHED20.DLL not loaded).
std::unique_ptr<MessageViewWin32> createMessageViewWin32(HWND parent, HINSTANCE instance,
                                                         const MessageViewOptions& options, bool unicode,
                                                         AddressOpener openAddress);

}  // namespace selk
