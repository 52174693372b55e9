#include "irc/commands/command_dispatch.h"

#include <algorithm>
#include <array>
#include <string>

#include "chat/chat_window.h"
#include "chat/cut_text.h"
#include "chat/window_list.h"
#include "irc/commands/command_request.h"
#include "irc/commands/input_expansion.h"
#include "irc/commands/interpreter.h"
#include "irc/irc_message.h"
#include "irc/nick_selection.h"
#include "irc/server_connection.h"
#include "platform/command_window.h"
#include "platform/menu_ids.h"
#include "platform/platform.h"
#include "platform/prompts.h"

namespace selk {
namespace {

using Request = const CommandRequest&;

ChatWindow* statusWindow(CommandContext& c) { return c.windows ? c.windows->status() : nullptr; }

ChatWindow* currentWindow(CommandContext& c) {
    if (!c.windows) return nullptr;
    return c.windows->current() ? c.windows->current() : c.windows->status();
}

// Lines built here carry names and texts from the server and the dialogs: their
// '$' are doubled so that the expansion gives them back as they are.
std::string quoted(std::string_view text) { return quoteDollars(text); }

void runIn(CommandContext& c, ChatWindow* window, const std::string& line) {
    if (window) executeInput(c, *window, line);
}
void runInStatus(CommandContext& c, const std::string& line) { runIn(c, statusWindow(c), line); }
void runInCurrent(CommandContext& c, const std::string& line) { runIn(c, currentWindow(c), line); }

const std::string& setting(CommandContext& c, std::string_view key) {
    static const std::string none;
    return c.config ? c.config->value(key) : none;
}

bool isAway(CommandContext& c) { return equalsNoCase(setting(c, "volatile.away"), "yes"); }

int ask(CommandContext& c, int dialog, int32_t parameter = 0) {
    return c.prompts ? c.prompts->run(dialog, parameter) : kAnswerCancel;
}

void chain(CommandContext& c, std::string_view code) {
    dispatchCommand(c, CommandRequest::create(packCode(code)));
}

// --- the server and the nick ------------------------------------------------

void changeNick(CommandContext& c, Request) {
    if (c.connection) askNick(*c.connection);
}

void changeServer(CommandContext& c, Request) {
    if (ask(c, kChangeServerDialog) != kAnswerOk) return;
    runInStatus(c, "/SERVER " + quoted(setting(c, "volatile.connectserver")));
}

void connectServer(CommandContext& c, Request) {
    if (c.connection) c.connection->connect();
}

void disconnectServer(CommandContext& c, Request) {
    if (c.connection) c.connection->disconnectByUser();
}

// --- windows and favourites -------------------------------------------------

void closeWindow(CommandContext& c, Request r) {
    if (c.windows) c.windows->close(r.number());
}

void addFavourite(CommandContext& c, Request r) {
    ChatWindow* window = c.windows ? c.windows->findById(r.number()) : nullptr;
    if (!window || !c.config) return;
    for (int i = 0;; ++i) {
        std::string key = "irc.channel." + std::to_string(i);
        if (c.config->find(key)) continue;
        c.config->at(key).setValue(window->captionText());
        return;
    }
}

void switchWindow(CommandContext& c, Request r) {
    if (c.mainWindow) c.mainWindow->switchTo(r.number(), false);
}

// A favourite or a nick: its window when there is one; else a channel is joined
// with the whole text (a key may follow after a space), a nick gets a query.
void openFavourite(CommandContext& c, Request r) {
    if (!c.windows || r.text().empty()) return;
    if (ChatWindow* window = c.windows->find(r.text())) {
        if (c.mainWindow) c.mainWindow->switchTo(window->id(), true);
        return;
    }
    if (isChannelName(r.text())) {
        if (c.connection) c.connection->sendLine("JOIN " + std::string(r.text()));
        return;
    }
    ChatWindow* query = c.windows->open(r.text());
    if (query && c.mainWindow) c.mainWindow->switchTo(query->id(), true);
}

void neighbourWindow(CommandContext& c, bool forward) {
    ChatWindow* current = c.windows ? c.windows->current() : nullptr;
    if (!current || !c.mainWindow) return;
    ChatWindow* target = forward ? current->next() : current->previous();
    if (!target) target = forward ? c.windows->first() : c.windows->last();
    if (target && target != current) c.mainWindow->switchTo(target->id(), false);
}
// Ctrl+M: the mentions window, made when missing, current (behind its tab, which
// a new window gets from a posted message).
void mentionsWindow(CommandContext& c, Request) {
    ChatWindow* window = c.windows ? c.windows->open(kMentionsName) : nullptr;
    if (window && c.mainWindow) c.mainWindow->switchTo(window->id(), true);
}

// A row of the mentions window opened (its index): its window current, the line
// scrolled into sight and marked.
void openMention(CommandContext& c, Request r) {
    if (!c.windows || r.number() < 0) return;
    c.windows->mentions().open(*c.windows, static_cast<size_t>(r.number()), [&](ChatWindow& window) {
        if (c.mainWindow) c.mainWindow->switchTo(window.id(), false);
    });
}

void nextWindow(CommandContext& c, Request) { neighbourWindow(c, true); }
void previousWindow(CommandContext& c, Request) { neighbourWindow(c, false); }

// --- channel modes ----------------------------------------------------------

template <size_t N>
void copyText(std::array<char, N>& to, std::string_view text) {
    std::string_view cut = cutText(text, N - 1);
    cut = cut.substr(0, cut.find('\0'));
    to.fill('\0');
    std::copy(cut.begin(), cut.end(), to.begin());
}

bool userIsOperator(CommandContext& c, ChatWindow& window) {
    if (!c.connection) return false;
    const Membership* own = window.nickList().find(c.connection->ownEntry());
    return own && own->op;
}

ChannelModeBlock modeBlockOf(CommandContext& c, ChatWindow& window) {
    ChannelModeBlock block;
    copyText(block.name, window.name());
    copyText(block.key, window.key());
    copyText(block.topic, window.topic());
    const ChannelModes& modes = window.modes();
    block.moderated = modes.moderated;
    block.inviteOnly = modes.inviteOnly;
    block.keyed = modes.keyed;
    block.topicOps = modes.topicOps;
    block.secret = modes.secret;
    block.noExternal = modes.noExternal;
    block.privateChannel = modes.privateChannel;
    block.isOperator = userIsOperator(c, window);
    return block;
}

std::string modeLine(const ChannelModeBlock& block) {
    const std::pair<uint8_t, char> flags[] = {
        {block.inviteOnly, 'i'}, {block.moderated, 'm'}, {block.keyed, 'k'},    {block.noExternal, 'n'},
        {block.topicOps, 't'},   {block.privateChannel, 'p'}, {block.secret, 's'},
    };
    std::string line = "/MODE " + quoted(block.name.data()) + " ";
    for (const auto& [on, letter] : flags) {
        line += on ? '+' : '-';
        line += letter;
    }
    line += ' ';
    line += quoted(block.key.data());
    return line;
}

void channelModes(CommandContext& c, Request r) {
    if (!c.windows || !c.prompts || r.text().empty()) return;
    ChatWindow* window = c.windows->find(r.text());
    if (!window) window = c.windows->open(r.text());
    if (!window) return;
    ChannelModeBlock block = modeBlockOf(c, *window);
    std::string shownTopic = std::string(cutText(window->topic(), kModeTopicLimit));
    // The window is not used after the dialog: its message loop may close it, or
    // every window with the main window.
    if (c.prompts->editChannelModes(block) != kAnswerOk) return;
    block.name.back() = block.key.back() = block.topic.back() = '\0';
    if (block.isOperator) runInStatus(c, modeLine(block));
    if (shownTopic != block.topic.data())
        runInStatus(c, "/TOPIC " + quoted(block.name.data()) + " :" + quoted(block.topic.data()));
}

// --- away, join, lists ------------------------------------------------------

void goAway(CommandContext& c, Request) {
    const std::string& text = setting(c, "irc.away");
    runInStatus(c, text.empty() ? std::string("/AWAY :away") : "/AWAY :" + quoted(text));
}

void comeBack(CommandContext& c, Request) { runInStatus(c, "/AWAY"); }

void toggleAway(CommandContext& c, Request) { chain(c, isAway(c) ? "COAU" : "COAN"); }

void awayPrompt(CommandContext& c, Request) {
    if (ask(c, kAwayDialog) != kAnswerOk) return;
    chain(c, isAway(c) ? "COAN" : "COAU");
}

void joinPrompt(CommandContext& c, Request) {
    if (ask(c, kJoinDialog) != kAnswerOk) return;
    const std::string& channel = setting(c, "volatile.channel");
    if (channel.empty()) return;
    const std::string& password = setting(c, "volatile.password");
    if (password.empty()) runInStatus(c, "/JOIN :" + quoted(channel));
    else runInStatus(c, "/JOIN " + quoted(channel) + " :" + quoted(password));
}

void channelList(CommandContext& c, Request) { runInStatus(c, "/LIST"); }
void userList(CommandContext& c, Request) { runInStatus(c, "/WHO"); }

// --- dialogs and the main window --------------------------------------------

void favouritesEditor(CommandContext& c, Request) { ask(c, kFavouritesDialog); }

void settings(CommandContext& c, Request r) {
    ask(c, kSettingsDialog, r.number());
    if (c.mainWindow) c.mainWindow->saveConfiguration();
}

void about(CommandContext& c, Request) { ask(c, kAboutDialog); }

void website(CommandContext& c, Request) {
    const std::string& address = setting(c, kWebsiteKey);
    if (!address.empty() && c.mainWindow) c.mainWindow->openAddress(address);
}

void update(CommandContext& c, Request) {
    if (ask(c, kUpdateDialog) == kAnswerYes && c.mainWindow) c.mainWindow->close();
}

void closeProgram(CommandContext& c, Request) {
    if (c.mainWindow) c.mainWindow->close();
}

void restoreOrMinimise(CommandContext& c, Request) {
    if (!c.mainWindow) return;
    if (c.mainWindow->placement() == WindowPlacement::minimised) c.mainWindow->restore();
    else c.mainWindow->minimise();
}

void windowPopup(CommandContext& c, Request r) {
    if (c.mainWindow) c.mainWindow->showPopup(kWindowPopupId, r.x, r.y, {});
}

void zoom(CommandContext& c, Request) {
    if (!c.mainWindow) return;
    if (c.mainWindow->placement() == WindowPlacement::maximised) c.mainWindow->restore();
    else c.mainWindow->maximise();
}

// --- a nick -----------------------------------------------------------------

std::string currentName(CommandContext& c) {
    ChatWindow* window = currentWindow(c);
    return window ? quoted(window->name()) : std::string();
}

void nickMode(CommandContext& c, Request r, std::string_view change) {
    runInCurrent(c, "/MODE " + currentName(c) + " " + std::string(change) + " " + quoted(r.text()));
}
void giveOp(CommandContext& c, Request r) { nickMode(c, r, "+o"); }
void takeOp(CommandContext& c, Request r) { nickMode(c, r, "-o"); }
void giveVoice(CommandContext& c, Request r) { nickMode(c, r, "+v"); }
void takeVoice(CommandContext& c, Request r) { nickMode(c, r, "-v"); }

void slap(CommandContext& c, Request r) { runInCurrent(c, "/SLAP " + quoted(r.text())); }

void ctcp(CommandContext& c, Request r, std::string_view query) {
    runInStatus(c, "/PRIVMSG " + quoted(r.text()) + " :\x01" + std::string(query) + "\x01");
}
void ctcpFinger(CommandContext& c, Request r) { ctcp(c, r, "FINGER"); }
void ctcpTime(CommandContext& c, Request r) { ctcp(c, r, "TIME"); }
void ctcpVersion(CommandContext& c, Request r) { ctcp(c, r, "VERSION"); }
void ctcpPing(CommandContext& c, Request r) {
    uint32_t ticks = platform().clock ? platform().clock->tickCount() : 0;
    // As "%i" prints the tick count.
    ctcp(c, r, "PING " + std::to_string(static_cast<int32_t>(ticks)));
}

void kick(CommandContext& c, Request r) {
    if (!c.config) return;
    std::string nick(r.text());   // the dialog's message loop may free the request's menu
    c.config->at("volatile.reason").setValue(std::string(c.config->value("irc.kick")));
    if (ask(c, kKickDialog, 2) != kAnswerOk) return;
    std::string reason = c.config->value("volatile.reason");
    runInCurrent(c, "/KICK " + currentName(c) + " " + quoted(nick) + " :" + quoted(reason));
    c.config->at("irc.kick").setValue(reason);
}

void whois(CommandContext& c, Request r) { runInStatus(c, "/WHOIS " + quoted(r.text())); }

struct CommandHandler {
    CommandCode code;
    void (*run)(CommandContext&, Request);
};

constexpr std::array kHandlers{
    CommandHandler{packCode("BONI"), changeNick},       CommandHandler{packCode("CHCH"), changeServer},
    CommandHandler{packCode("CHCL"), closeWindow},      CommandHandler{packCode("CHFA"), addFavourite},
    CommandHandler{packCode("CHMD"), channelModes},     CommandHandler{packCode("CHSW"), switchWindow},
    CommandHandler{packCode("COAN"), goAway},           CommandHandler{packCode("COAT"), toggleAway},
    CommandHandler{packCode("COAU"), comeBack},         CommandHandler{packCode("COAW"), awayPrompt},
    CommandHandler{packCode("COJO"), joinPrompt},       CommandHandler{packCode("COLI"), channelList},
    CommandHandler{packCode("COUS"), userList},         CommandHandler{packCode("FAED"), favouritesEditor},
    CommandHandler{packCode("FAJO"), openFavourite},    CommandHandler{packCode("FICO"), connectServer},
    CommandHandler{packCode("FIDI"), disconnectServer}, CommandHandler{packCode("FIOP"), settings},
    CommandHandler{packCode("HEAB"), about},            CommandHandler{packCode("HEWE"), website},
    CommandHandler{packCode("UPDT"), update},           CommandHandler{packCode("US+O"), giveOp},
    CommandHandler{packCode("US-O"), takeOp},           CommandHandler{packCode("US+V"), giveVoice},
    CommandHandler{packCode("US-V"), takeVoice},        CommandHandler{packCode("USAS"), slap},
    CommandHandler{packCode("USCF"), ctcpFinger},       CommandHandler{packCode("USCP"), ctcpPing},
    CommandHandler{packCode("USCT"), ctcpTime},         CommandHandler{packCode("USCV"), ctcpVersion},
    CommandHandler{packCode("USKI"), kick},             CommandHandler{packCode("USWI"), whois},
    CommandHandler{packCode("WICL"), closeProgram},     CommandHandler{packCode("WIME"), mentionsWindow},
    CommandHandler{packCode("WIMJ"), openMention},      CommandHandler{packCode("WINE"), nextWindow},
    CommandHandler{packCode("WIPR"), previousWindow},   CommandHandler{packCode("WIRE"), restoreOrMinimise},
    CommandHandler{packCode("WISM"), windowPopup},      CommandHandler{packCode("WIZO"), zoom},
};

void reportUnknown(CommandContext& c, CommandCode code) {
    ChatWindow* status = statusWindow(c);
    if (!status) return;
    std::string letters = unpackCode(code);
    status->print(kMessageInternal, "*** fatal error: unknown internal command ('%s'/#%04X)", letters, code);
}

}  // namespace

void dispatchCommand(CommandContext& context, CommandRequest* request) {
    if (!request) return;
    CommandCode code = request->code();
    auto handler = std::find_if(kHandlers.begin(), kHandlers.end(),
                                [code](const CommandHandler& h) { return h.code == code; });
    if (handler != kHandlers.end()) handler->run(context, *request);
    else reportUnknown(context, code);
    request->Release();
}

}  // namespace selk
