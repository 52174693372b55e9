#pragma once
// The interpreter and the command dispatch over the IRC engine's test wiring: the
// default aliases and events, a main window that carries out sent requests with
// dispatchCommand as message 1282 does, dialogs that answer as told.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "doubles/memory_command_window.h"
#include "doubles/memory_prompts.h"
#include "doubles/memory_sounds.h"
#include "irc/commands/command_context.h"
#include "irc/commands/scheduled_events.h"
#include "support/irc_fixture.h"

namespace selk::testing {

class CommandFixture : public ::testing::Test {
protected:
    CommandFixture();

    // executeInput in the window.
    void run(ChatWindow& window, std::string_view line, std::optional<std::string_view> parameters = std::nullopt);
    void run(std::string_view line) { run(irc.status(), line); }
    // dispatchCommand with a new request.
    void dispatch(std::string_view code, int32_t number = 0);
    void dispatch(std::string_view code, std::string_view text);
    // Registered as "me" and joined to the channel with these names (353 form).
    ChatWindow& joined(const std::string& channel, const std::string& names = "@me");
    // The lines printed into a window since the last forget(), as texts.
    std::vector<std::string> shown(const ChatWindow& window);
    std::vector<std::string> sent() const { return irc.sent(); }
    void forget();

    MemoryMessageBoxes boxes;
    IrcFixture irc;
    ConfigTree& tree = irc.tree;
    MemoryCommandWindow mainWindow;
    MemoryPrompts prompts;
    MemorySounds sounds;
    ScheduledEvents events;
    CommandContext context;

private:
    ScopedPlatform scoped_{Platform{nullptr, nullptr, nullptr, nullptr, &boxes}};
};

}  // namespace selk::testing
