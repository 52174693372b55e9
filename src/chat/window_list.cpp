#include "chat/window_list.h"

#include "platform/window_messages.h"

namespace selk {

WindowList* WindowList::create(ChatContext context) { return new WindowList(std::move(context)); }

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
