#include "support/chat_fixture.h"

#include "config/config_store.h"

namespace selk::testing {

ChatFixture::ChatFixture() {
    config().clear();
    readBuiltinDefaults(config());
    connection.journal = &main.journal;
    ChatContext context{&main, &connection, &dates,
                        [this](ChatWindow& window, std::string_view line) {
                            inputs.push_back(std::to_string(window.id()) + " " + std::string(line));
                        },
                        {}};
    list.reset(WindowList::create(std::move(context)));
    status = list->createStatusWindow();
}

ChatFixture::~ChatFixture() {
    list.reset();
    config().clear();
}

void ChatFixture::set(std::string_view key, std::string_view value) { config().at(key).setValue(value); }

MemoryMessageView* ChatFixture::viewOf(const ChatWindow* window) const {
    return static_cast<MemoryMessageView*>(window->messageView());
}

MemoryListView* ChatFixture::listOf(const ChatWindow* window) const {
    return static_cast<MemoryListView*>(window->listBox());
}

std::vector<std::string> ChatFixture::stored(const ChatWindow* window) const {
    std::vector<std::string> out;
    for (const StoredMessage& message : window->messages()) out.push_back(std::string(message.text));
    return out;
}

}  // namespace selk::testing
