#pragma once
// The message view of a status, channel or query window: the program's own window
// class, WCVIEW, that paints the rows in sight straight from the chat window's
// message store (portable_ui/message_view/message_view_model.h does the rest). It keeps its
// state in the object, reached from the window's extra bytes, never from a window
// property: the hot path touches nothing of the window server but the painting.
//
// Lines that arrive are painted at most once per 16 ms: the first of a burst at
// once, the rest when the interval is over (at once when the next line comes after
// it, else on a timer). Scrolled up, the view stays where it is and only the
// scroll bar moves; at the bottom it follows.
//
// The mouse selects across lines (Shift+click extends), the release copies the
// selection as CF_UNICODETEXT and hands the keyboard back to the parent; a double
// click on an address asks the owner to open it; the pointer is a hand over one.
// Page Up/Down, Ctrl+Home/End, Ctrl+F, F3 and Shift+F3 work in the view and are
// sent on to it by the input line. WM_GETTEXT gives every line, CR LF between them,
// and WM_GETOBJECT an accessible object whose value is that text.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "chat/message_store.h"
#include "chat/print_settings.h"
#include "platform/chat_host.h"
#include "platform/message_view.h"
#include "portable_ui/message_view/message_view_model.h"
#include "ui/controls/message_view/find_line.h"
#include "ui/controls/message_view/view_painter.h"

namespace selk {

inline constexpr wchar_t kChatViewClass[] = L"WCVIEW";

class ChatViewWin32 final : public MessageView {
public:
    ChatViewWin32(const MessageStore& store, AddressOpener openAddress);
    ~ChatViewWin32() override;
    ChatViewWin32(const ChatViewWin32&) = delete;
    ChatViewWin32& operator=(const ChatViewWin32&) = delete;

    // Makes the window; false when it cannot be made.
    bool create(HWND parent, HINSTANCE instance, const MessageViewOptions& options);

    void show(int showCommand) override;
    void move(const PaneRect& rect) override;
    // The settings are read again: the lines are shown with today's timestamps and
    // colours from here on (the chat window's redraw empties the view first).
    void clear() override;
    // The store's newest lines have arrived: painted within 16 ms.
    void linesAdded() override;
    void showLine(uint64_t number) override;
    void setBackground(uint32_t color) override;

    // Paints now what waits to be painted.
    void flush();

    HWND window() const { return window_; }
    MessageViewModel& model() { return model_; }
    // The words beside the find line (what a search found or did not); for tests.
    HWND findLineStatus() const { return findLine_.statusWindow(); }

private:
    friend struct ChatViewHandlers;
    friend class FindLine;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void readPresentation();
    // The font at the window's DPI, and its advances.
    void useFace(std::string_view face);
    // The window's DPI changed: the font is made again and the rows laid out anew.
    void dpiChanged();
    void changed(const ViewUpdate& update);
    void updateScrollBar();
    void repaint();
    void layoutFindLine();
    void find(FindDirection direction);
    void copyToClipboard(const std::u16string& text);
    void focusParent();
    bool key(WPARAM key);
    LRESULT pointOfCharacter(size_t index);

    const MessageStore& store_;
    AddressOpener openAddress_;
    ViewPainter painter_;
    MessageViewModel model_;
    PrintSettingsReader settings_;
    FindLine findLine_;
    HWND window_ = nullptr;
    LONG_PTR frameElement_ = 0;
    uint32_t background_ = 0xFFFFFF;
    int width_ = 0, height_ = 0;
    bool repaintWaiting_ = false;
    bool barWaiting_ = false;
    bool timerSet_ = false;
    ULONGLONG lastPaint_ = 0;
    int wheelRest_ = 0;
};

// The view as a chat window wants it: a child of the parent with the frame element
// and visibility of the options, showing options.store. nullptr when the options
// name no store or the window cannot be made.
std::unique_ptr<ChatViewWin32> createChatView(HWND parent, HINSTANCE instance, const MessageViewOptions& options,
                                              AddressOpener openAddress);

}  // namespace selk
