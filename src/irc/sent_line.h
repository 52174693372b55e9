#pragma once
// A line the client sends, read once before it leaves. The command is read as the
// server reads it (irc/irc_message.h), from the line's first byte that is not a
// space; its parameters are read as the client writes them: words with runs of
// spaces between them.
#include <span>
#include <string>
#include <string_view>

#include "irc/irc_message.h"

namespace selk {

struct SentLine {
    IrcMessage message;            // command in upper case; texts point into the reader's buffer
    std::string_view parameters;   // everything after the command word

    const std::string_view& command() const { return message.command; }
    // The n-th word of the parameters, counted from 1, a leading ':' kept; empty
    // when there are fewer.
    std::string_view word(int n) const;
    // The first parameter unless the parameters start with the trailing one:
    // "PRIVMSG #c :hi" -> "#c", "PRIVMSG :hi" -> "".
    std::string_view target() const;
};

// Reads the line into buffer (which the result's texts then point into); false when
// it carries no command.
bool readSentLine(std::string_view text, std::string& buffer, SentLine& line);

}  // namespace selk
