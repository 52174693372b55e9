/*
 * Closes two loops around an IrcFixture: a request sent to the main window is dispatched at once,
 * and a line from an event hook is run as input. Both go through the one context filled in the
 * constructor. Tests run a line or dispatch a code and then read the records of the doubles, which
 * forget() empties between steps.
 */
#include "support/cmd_fixture.h"

#include "config/config_store.h"
#include "irc/commands/command_dispatch.h"
#include "irc/commands/command_request.h"
#include "irc/commands/interpreter.h"

namespace selk::testing {

CommandFixture::CommandFixture() {
    ConfigTree defaults;
    readBuiltinDefaults(defaults);
    // Copies just these branches over the tree IrcFixture has filled, so its server, nicks and
    // other options stay as set there.
    for (std::string_view branch : {"aliases", "event", "irc.away", "irc.kick", "options.playsounds"})
        if (const ConfigNode* node = defaults.find(branch)) tree.at(branch).copyFrom(*node);

    context.config = &tree;
    context.connection = irc.connection;
    context.windows = irc.windows.get();
    context.mainWindow = &mainWindow;
    context.prompts = &prompts;
    context.sounds = &sounds;
    context.events = &events;
    mainWindow.onSend = [this](CommandRequest* request) { dispatchCommand(context, request); };
    irc.onHook = [this](const HookRun& hook) {
        // An empty name means the status window; a line for a window that is not found is dropped.
        ChatWindow* window = hook.window.empty() ? &irc.status() : irc.windows->find(hook.window);
        if (window) inputRunner(context)(*window, hook.line, hook.data);
    };
}

void CommandFixture::run(ChatWindow& window, std::string_view line, std::optional<std::string_view> parameters) {
    executeInput(context, window, line, parameters);
}

void CommandFixture::dispatch(std::string_view code, int32_t number) {
    dispatchCommand(context, CommandRequest::create(packCode(code), number));
}

void CommandFixture::dispatch(std::string_view code, std::string_view text) {
    dispatchCommand(context, CommandRequest::create(packCode(code), text));
}

ChatWindow& CommandFixture::joined(const std::string& channel, const std::string& names) {
    // Registers once, so a second channel is joined over the same connection.
    if (!irc.connection->connected()) irc.registerAs("me");
    irc.line(":me!u@h JOIN " + channel);
    irc.line(":srv 353 me = " + channel + " :" + names);
    irc.line(":srv 366 me " + channel + " :End");
    forget();
    return *irc.windows->find(channel);
}

std::vector<std::string> CommandFixture::shown(const ChatWindow& window) {
    std::vector<std::string> out;
    for (const Printed& p : irc.printed(window)) out.push_back(p.text);
    return out;
}

void CommandFixture::forget() {
    irc.forget();
    // IrcFixture::forget() leaves the hook runs alone, so they are cleared here.
    irc.hookRuns.clear();
    mainWindow.commands.clear();
    mainWindow.journal.clear();
    prompts.runs.clear();
    sounds.played.clear();
    boxes.shown.clear();
}

}  // namespace selk::testing
