#pragma once
// A window list wired to the in-memory main window, connection and clock, over the
// built-in default settings, with the status window made as start-up makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/window_list.h"
#include "doubles/memory_chat_host.h"
#include "doubles/memory_chat_services.h"
#include "doubles/memory_platform.h"

namespace selk::testing {

class ChatFixture : public ::testing::Test {
protected:
    ChatFixture();
    ~ChatFixture() override;

    // Sets a configuration value of the program's tree.
    void set(std::string_view key, std::string_view value);
    ChatWindow* open(std::string_view name) { return list->open(name); }
    MemoryMessageView* viewOf(const ChatWindow* window) const;
    MemoryListView* listOf(const ChatWindow* window) const;
    // The UTF-8 text of a window's stored lines.
    std::vector<std::string> stored(const ChatWindow* window) const;
    void forgetPosts() {
        main.posted.clear();
        main.journal.clear();
    }

    MemoryClock clock;
    MemoryFiles files;
    MemoryChatHost main;
    MemoryLineSender connection;
    MemoryDateTimeText dates;
    ScopedPlatform scoped{Platform{&clock, nullptr, &files, nullptr, nullptr}};
    std::vector<std::string> inputs;   // lines run through executeInput, as "id line"
    WindowListPtr list;
    ChatWindow* status = nullptr;
};

}  // namespace selk::testing
