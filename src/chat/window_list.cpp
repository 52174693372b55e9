#include "chat/window_list.h"

#include "chat/chat_log.h"
#include "platform/window_messages.h"

namespace selk {
namespace {

void showInView(const PrintedLine& line) {
    if (MessageView* view = line.window.messageView()) view->linesAdded();
}

void writeToLog(const PrintedLine& line) {
    if (File* log = line.window.logFile()) writeLogEntry(*log, line.text, line.time);
}

}  // namespace

WindowList* WindowList::create(ChatContext context) { return new WindowList(std::move(context)); }

WindowList::WindowList(ChatContext context) : context_(std::move(context)) {
    addPrintListener(showInView);
    addPrintListener(writeToLog);
    addPrintListener([this](const PrintedLine& line) {
        if (ChatHost* parent = context_.mainWindow)
            parent->post(kWindowPrinted, static_cast<uintptr_t>(line.window.id()), line.highlight);
    });
    addPrintListener([this](const PrintedLine& line) { mentions_.printed(*this, line); });
}

int WindowList::addPrintListener(PrintListener listener) {
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void WindowList::removePrintListener(int token) {
    // Only emptied: a listener may go while a line is being announced.
    for (auto& [each, listener] : listeners_)
        if (each == token) listener = nullptr;
}

void WindowList::announce(const PrintedLine& line) const {
    // Listeners are added at start-up, never from a listener; a listener's line may
    // print another line, announced within this one.
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (const PrintListener& listener = listeners_[i].second) listener(line);
}

WindowList::~WindowList() {
    // Every window goes, whatever its count; each hands the current role on as it
    // is destroyed, so the chain stays reachable until it is empty.
    while (ChatWindow* window = first()) delete window;
}

ChatWindow* WindowList::createStatusWindow() {
    auto* window = new ChatWindow(*this, "");
    append(*window);
    status_ = window;
    current_ = window;
    return window;
}

ChatWindow* WindowList::open(std::string_view name) {
    ChatWindow* window = find(name);
    if (!window) {
        window = new ChatWindow(*this, name);
        append(*window);
        if (ChatHost* parent = context_.mainWindow) {
            auto kindAndId = static_cast<uintptr_t>(window->kind() & 0xFFFF) |
                             static_cast<uintptr_t>(window->id() & 0xFFFF) << 16;
            parent->post(kWindowOpened, kindAndId, reinterpret_cast<intptr_t>(window->caption()));
        }
        return window;
    }
    if (window->active()) return window;
    window->setActive(true);
    if (!window->name().empty()) window->printSessionStart();
    return window;
}

ChatWindow* WindowList::find(std::string_view name) const {
    // Windows hold their names cut, so a longer name must be cut the same way to
    // find its window again.
    name = cutText(name, kNameLimit);
    for (ChatWindow* window = first(); window; window = window->next()) {
        if (ircNamesEqual(window->name(), name)) return window;
    }
    return nullptr;
}

ChatWindow* WindowList::findById(int32_t id) const {
    for (ChatWindow* window = first(); window; window = window->next()) {
        if (window->id() == id) return window;
    }
    return nullptr;
}

bool WindowList::close(int32_t id) {
    ChatWindow* window = findById(id);
    if (!window || window == status_) return false;
    window->Release();
    return true;
}

ChatWindow* WindowList::first() const {
    ChatWindow* window = current_;
    while (window && window->previous()) window = window->previous();
    return window;
}

ChatWindow* WindowList::last() const {
    ChatWindow* window = current_;
    while (window && window->next()) window = window->next();
    return window;
}

void WindowList::redrawAll() {
    for (ChatWindow* window = first(); window; window = window->next()) window->redraw();
}

void WindowList::append(ChatWindow& window) {
    if (ChatWindow* tail = last()) {
        tail->next_ = &window;
        window.previous_ = tail;
    } else {
        // The chain is reached through the current window.
        current_ = &window;
    }
}

void WindowList::unlink(ChatWindow& window) {
    if (window.previous_) window.previous_->next_ = window.next_;
    if (window.next_) window.next_->previous_ = window.previous_;
    window.previous_ = window.next_ = nullptr;
}

}  // namespace selk
