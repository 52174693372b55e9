#pragma once
// The program's command line: "--minimize", "--config=FILE", "--url=ADDRESS" and
// "--update=VALUE", each recognised by a case-insensitive prefix.
//
// An irc:// link reaches the program as "--url=ADDRESS" with the address the shell
// was given; an address with a quote in it ends the argument there, and whatever
// followed would be read as options of its own. So the walk stops taking options
// at the address, and the hand-over option counts only where the updater writes it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

struct StartOptions {
    bool minimize = false;                // show the main window minimised
    std::string configFile = "Data.dat";  // the last --config= wins
    std::string startAddress;             // --url= and every argument after it
    // The value of "--update=" when it is the first argument, where the updater
    // puts it; anywhere else the option is not taken.
    std::optional<std::string> handOver;
};

// Walks the arguments after the program's name, each tested against every option
// by prefix, up to "--url=": the address is the rest of that argument, and every
// later argument joins it after a blank (so the address then holds a blank and is
// refused), none is an option.
StartOptions walkCommandLine(std::span<const std::string> arguments);

// An address from the command line is taken only without a quote, a control byte
// or a blank: any of them means the link was cut into further arguments or made
// to carry something besides an address.
bool isCleanStartAddress(std::string_view address);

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
