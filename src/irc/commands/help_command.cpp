#include "irc/commands/help_command.h"

#include <array>
#include <string>

#include "chat/chat_window.h"
#include "irc/commands/internal_commands.h"
#include "text/ascii_case.h"
#include "text/string_names.h"
#include "text/string_table.h"

namespace selk {
namespace {

using text::kHelpHeading;       // "*** Справка Selk IRC (/help СЛОВО ...)"
using text::kCommandsHeading;
using text::kAliasesHeading;
using text::kServerCommands;
using text::kKeysHeading;
using text::kNoHelp;            // "*** нет справки о '%s': ..."
using text::kAliasRow;          // "  /%s → %s"

// The keys of the main window, one line each; the names before " — " are the words
// /help takes for one of them.
constexpr std::array kKeyRows{
    text::kEnterKeyHelp,  text::kUpDownKeysHelp,  text::kTabKeyHelp,  text::kCtrlTabKeysHelp, text::kCtrlF4KeyHelp,
    text::kFindKeysHelp,  text::kPagingKeysHelp,  text::kAltSKeyHelp, text::kAltDKeyHelp,     text::kAltHKeyHelp,
};

constexpr std::string_view kDash = " — ";

bool keyRowNames(std::string_view row, std::string_view word) {
    row = row.substr(0, row.find(kDash));
    while (!row.empty()) {
        size_t start = row.find_first_not_of(", ");
        if (start == std::string_view::npos) break;
        row.remove_prefix(start);
        size_t end = row.find(',');
        std::string_view name = row.substr(0, end);
        if (equalsNoCase(name, word)) return true;
        row = end == std::string_view::npos ? std::string_view() : row.substr(end);
    }
    return false;
}

const CommandHelp* commandNamed(std::string_view word) {
    for (const CommandHelp& entry : internalCommandHelp())
        if (equalsNoCase(entry.word, word) || equalsNoCase(entry.word.substr(1), word)) return &entry;
    return nullptr;
}

void showAlias(ChatWindow& window, const ConfigNode& alias) {
    window.printString(kMessageInternal, kAliasRow, alias.name(), alias.value());
}

}  // namespace

void showHelp(CommandContext& c, ChatWindow& w, std::string_view word) {
    const ConfigNode* aliases = c.config ? c.config->find("aliases") : nullptr;
    if (word.starts_with('/')) word.remove_prefix(1);
    if (word.empty()) {
        w.printString(kMessageInternal, kHelpHeading);
        w.printString(kMessageInternal, kCommandsHeading);
        for (const CommandHelp& entry : internalCommandHelp()) w.printString(kMessageInternal, entry.text);
        if (aliases && !aliases->children().empty()) {
            w.printString(kMessageInternal, kAliasesHeading);
            for (const auto& alias : aliases->children()) showAlias(w, *alias);
        }
        w.printString(kMessageInternal, kServerCommands);
        w.printString(kMessageInternal, kKeysHeading);
        for (int row : kKeyRows) w.printString(kMessageInternal, row);
        return;
    }
    bool found = false;
    const ConfigNode* alias = nullptr;
    if (aliases && !word.starts_with('!'))
        for (const auto& child : aliases->children())
            if (equalsNoCase(child->name(), word)) alias = child.get();
    if (alias) {
        showAlias(w, *alias);
        found = true;
        // An alias that runs one of the client's commands: what that command does.
        std::string_view body = alias->value();
        if (const CommandHelp* entry = body.starts_with('!') ? commandNamed(body.substr(0, body.find(' '))) : nullptr)
            w.printString(kMessageInternal, entry->text);
    } else if (const CommandHelp* entry = commandNamed(word)) {
        w.printString(kMessageInternal, entry->text);
        found = true;
    }
    for (int row : kKeyRows) {
        if (!keyRowNames(loadString(row), word)) continue;
        w.printString(kMessageInternal, row);
        found = true;
    }
    if (!found) w.printString(kMessageInternal, kNoHelp, word);
}

}  // namespace selk
