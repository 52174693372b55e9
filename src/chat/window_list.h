#pragma once
// All chat windows in creation order, the status window (always first) and the
// current window. Windows are found by name with the IRC case mapping.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "chat/chat_window.h"
#include "chat/mentions.h"
#include "chat/print_settings.h"
#include "chat/printed_line.h"
#include "platform/chat_host.h"
#include "platform/date_time_text.h"
#include "platform/line_sender.h"
#include "platform/reference_counted.h"

namespace selk {

// What the windows reach outside themselves. Any member may be missing; what
// needs it is then skipped.
struct ChatContext {
    ChatHost* mainWindow = nullptr;   // parent of the panes, receives 1300/1301/1302
    LineSender* connection = nullptr;       // sends "part %s" for a closed channel
    DateTimeText* dateTime = nullptr;       // the session-start line's date and time
    // Runs an input line on a window, as typed ("/MODE #chan" for a new channel).
    std::function<void(ChatWindow&, std::string_view)> executeInput;
    // The user's nick on the server as it is now (empty before registration).
    std::function<std::string_view()> ownNick;
};

class WindowList : public RefCounted<WindowList> {
public:
    // A new list with the count 1 and no windows.
    static WindowList* create(ChatContext context);

    // At a count of 0 every window is destroyed, from the first to the last,
    // whatever its count, and then the list.

    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;

    // Start-up: the status window (empty name), recorded as status and current.
    // No kWindowOpened is posted for it; the main window adds its tab itself.
    ChatWindow* createStatusWindow();

    // The window of that name, created (and announced with kWindowOpened) when
    // missing; an inactive one is reopened with a new session-start line.
    ChatWindow* open(std::string_view name);
    // The first window of that name, or nullptr. Names longer than 63 bytes are
    // compared cut, as windows store them.
    ChatWindow* find(std::string_view name) const;
    ChatWindow* findById(int32_t id) const;
    // Releases the window with that id unless it is the status window or unknown;
    // true when it was released.
    bool close(int32_t id);

    ChatWindow* first() const;
    ChatWindow* last() const;
    ChatWindow* current() const { return current_; }
    void setCurrent(ChatWindow* window) { current_ = window; }
    ChatWindow* status() const { return status_; }
    void setStatus(ChatWindow* window) { status_ = window; }

    // ChatWindow::redraw on every window from the first to the last.
    void redrawAll();

    ChatContext& context() { return context_; }
    const ChatContext& context() const { return context_; }
    void setConnection(LineSender* connection) { context_.connection = connection; }
    // Shared by the windows: every printed line reads its settings through it.
    PrintSettingsReader& printSettings() { return printSettings_; }
    // Every line a window prints is announced once to the listeners, in the order
    // they were added; the list adds the first three itself: the window's view (its
    // lines were added), its log, and the main window's notice (kWindowPrinted with
    // the window id and the highlight flag, which marks the tab and may announce the
    // line). The token removes the listener again.
    int addPrintListener(PrintListener listener);
    void removePrintListener(int token);
    void announce(const PrintedLine& line) const;
    // Every highlighted line of every window, a listener added by the list after
    // the first three; the mentions window shows them.
    const Mentions& mentions() const { return mentions_; }
    // The time the lines printed now are shown and logged with, when the line being
    // handled says when it was said (a server's time of a replayed line); the
    // clock's local time otherwise.
    void setLineTime(std::optional<CalendarTime> time) { lineTime_ = time; }
    const std::optional<CalendarTime>& lineTime() const { return lineTime_; }

private:
    friend class ChatWindow;
    friend class RefCounted<WindowList>;
    explicit WindowList(ChatContext context);
    ~WindowList();

    void append(ChatWindow& window);
    void unlink(ChatWindow& window);

    ChatContext context_;
    PrintSettingsReader printSettings_;
    Mentions mentions_;
    std::vector<std::pair<int, PrintListener>> listeners_;   // a removed one is left empty
    int nextListener_ = 0;
    std::optional<CalendarTime> lineTime_;
    ChatWindow* status_ = nullptr;
    ChatWindow* current_ = nullptr;
};

using WindowListPtr = ReferencePtr<WindowList>;

}  // namespace selk
