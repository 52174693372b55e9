#pragma once
// "!help": what the user can type and press, in the window the line was typed in.
#include <string_view>

#include "irc/commands/command_context.h"

namespace selk {

class ChatWindow;

// One line of help for each of the client's own commands (the string number of
// its line), in the order the interpreter keeps them.
struct CommandHelp {
    std::string_view word;   // with its '!', in upper case
    int text;
};

// Without a word: the client's commands, the aliases with what each runs, and the
// keys. With one: the alias, command ("!word" or "word") or key of that name, or
// a line that there is none.
void showHelp(CommandContext& context, ChatWindow& window, std::string_view word);

}  // namespace selk
