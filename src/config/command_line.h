#pragma once
// The program's command line: "--minimize", "--config=FILE", "--url=ADDRESS" and
// "--update=VALUE", each recognised by a case-insensitive prefix.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

struct StartOptions {
    bool minimize = false;                // show the main window minimised
    std::string configFile = "Data.dat";  // the last --config= wins
    std::string startAddress;             // the last --url=, an irc:// address
};

// Walks the arguments after the program's name. Every option is tested against
// every argument. Each "--update=" value goes to onUpdate at once, in order; the
// hand-over it starts may end the process and never return.
StartOptions walkCommandLine(std::span<const std::string> arguments,
                             const std::function<void(std::string_view)>& onUpdate);

// Splits a Windows command line (UTF-8) into arguments the way CommandLineToArgvW
// does: the program's name ends at the next quote when it starts with one, else at
// white space; then quotes group, 2n backslashes before a quote give n and the quote
// groups, 2n+1 give n and a literal quote, other backslashes are literal. The first
// element is the program's name (empty when the line starts with white space).
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// One argument (not the program's name) written so that splitCommandLine reads it
// back whole: as it is when it is not empty and holds no blank or quote; otherwise
// in quotes, each quote escaped and the backslashes before a quote or before the
// closing quote doubled.
std::string quoteArgument(std::string_view argument);

}  // namespace selk
