#include "irc/commands/internal_commands.h"

#include <array>
#include <string>

#include "chat/chat_window.h"
#include "chat/window_list.h"
#include "config/config_number.h"
#include "irc/charset.h"
#include "irc/commands/command_code.h"
#include "irc/commands/help_command.h"
#include "irc/commands/scheduled_events.h"
#include "irc/commands/send_command.h"
#include "irc/commands/server_command.h"
#include "irc/commands/trust_command.h"
#include "platform/command_window.h"
#include "platform/platform.h"
#include "platform/sounds.h"
#include "text/string_names.h"

namespace selk {
namespace {

using text::kUnknownClientCommand;

using Parameters = std::optional<std::string_view>;

ChatWindow* statusOf(CommandContext& context, ChatWindow& window) {
    ChatWindow* status = context.windows ? context.windows->status() : nullptr;
    return status ? status : &window;
}

std::string_view firstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

void exitProgram(CommandContext& c, ChatWindow&, Parameters) { sendCommand(c, packCode("WICL")); }
void connectServer(CommandContext& c, ChatWindow&, Parameters) { sendCommand(c, packCode("FICO")); }
void disconnectServer(CommandContext& c, ChatWindow&, Parameters) { sendCommand(c, packCode("FIDI")); }

void log(CommandContext& c, ChatWindow& w, Parameters p) {
    statusOf(c, w)->print(kMessageInternal, "LOG: %s", p.value_or(""));
}

void animate(CommandContext& c, ChatWindow&, Parameters) {
    if (c.mainWindow) c.mainWindow->raiseAttention();
}

void sound(CommandContext& c, ChatWindow&, Parameters p) {
    if (!c.sounds || !p || p->empty()) return;
    if (c.config && equalsNoCase(c.config->value("options.playsounds"), "no")) return;
    if (Clock* clock = platform().clock) {
        const uint32_t now = clock->tickCount();
        if (!c.lastSound.empty() && equalsNoCase(c.lastSound, *p) && now - c.lastSoundAt < kSoundRepeatMs) return;
        c.lastSound = *p;
        c.lastSoundAt = now;
    }
    c.sounds->play(*p);
}

// "!throw onFoo 5000": the name and the delay in milliseconds (0 when missing).
void throwEvent(CommandContext& c, ChatWindow&, Parameters p) {
    if (!c.events || !p || !platform().clock) return;
    std::string_view name = firstWord(*p);
    int delay = name.size() < p->size() ? readDecimal(p->substr(name.size() + 1)) : 0;
    c.events->schedule(name, delay, platform().clock->tickCount());
}

void charset(CommandContext& c, ChatWindow& w, Parameters p) {
    if (!c.config) return;
    std::string report = selectCharset(*c.config, p.value_or(""));
    if (!report.empty()) statusOf(c, w)->print(kMessageSystem, "%s", report);
}

void command(CommandContext& c, ChatWindow& w, Parameters p) {
    std::string_view letters = p.value_or("");
    statusOf(c, w)->print(kMessageInternal, "COMMAND: '%s'", letters);
    if (letters.size() != 4) return;
    std::string upper(letters);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    sendCommand(c, packCode(upper));
}

void server(CommandContext& c, ChatWindow&, Parameters p) { runServerCommand(c, p.value_or("")); }

void trust(CommandContext& c, ChatWindow& w, Parameters p) {
    if (!c.config) return;
    statusOf(c, w)->print(kMessageSystem, "%s", trustFingerprint(*c.config, firstWord(p.value_or(""))));
}

// Opens the window (created when missing) without making it current.
void query(CommandContext& c, ChatWindow&, Parameters p) {
    if (!c.windows || !p) return;
    std::string_view name = firstWord(*p);
    if (!name.empty()) c.windows->open(name);
}

void help(CommandContext& c, ChatWindow& w, Parameters p) { showHelp(c, w, firstWord(p.value_or(""))); }

struct InternalCommand {
    std::string_view word;
    void (*run)(CommandContext&, ChatWindow&, Parameters);
    int help;   // its line in /help
};

constexpr std::array kCommands{
    InternalCommand{"!EXIT", exitProgram, text::kExitHelp},
    InternalCommand{"!LOG", log, text::kLogHelp},
    InternalCommand{"!ANIMATE", animate, text::kAnimateHelp},
    InternalCommand{"!SOUND", sound, text::kSoundHelp},
    InternalCommand{"!CONNECT", connectServer, text::kConnectHelp},
    InternalCommand{"!THROW", throwEvent, text::kThrowHelp},
    InternalCommand{"!CHARSET", charset, text::kCharsetHelp},
    InternalCommand{"!DISCONNECT", disconnectServer, text::kDisconnectHelp},
    InternalCommand{"!COMMAND", command, text::kCommandHelp},
    InternalCommand{"!SERVER", server, text::kServerHelp},
    InternalCommand{"!QUERY", query, text::kQueryHelp},
    InternalCommand{"!TRUST", trust, text::kTrustHelp},
    InternalCommand{"!HELP", help, text::kHelpHelp},
};

constexpr std::array<CommandHelp, kCommands.size()> helpOf() {
    std::array<CommandHelp, kCommands.size()> rows{};
    for (size_t i = 0; i < kCommands.size(); ++i) rows[i] = {kCommands[i].word, kCommands[i].help};
    return rows;
}

constexpr std::array kCommandHelp = helpOf();

}  // namespace

void runInternalCommand(CommandContext& context, ChatWindow& window, std::string_view word,
                        std::optional<std::string_view> parameters) {
    for (const InternalCommand& entry : kCommands) {
        if (equalsNoCase(entry.word, word)) {
            entry.run(context, window, parameters);
            return;
        }
    }
    window.printString(kMessageInternal, kUnknownClientCommand, word);
}

std::span<const CommandHelp> internalCommandHelp() { return kCommandHelp; }

std::vector<std::string_view> internalCommandWords() {
    std::vector<std::string_view> words;
    for (const InternalCommand& entry : kCommands) words.push_back(entry.word);
    return words;
}

}  // namespace selk
