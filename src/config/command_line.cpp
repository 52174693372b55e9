#include "config/command_line.h"

#include "config/config_node.h"

namespace selk {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

StartOptions walkCommandLine(std::span<const std::string> arguments) {
    constexpr std::string_view kMinimize = "--minimize", kConfig = "--config=", kUrl = "--url=",
                               kUpdate = "--update=";
    StartOptions options;
    bool inAddress = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        if (inAddress) {
            options.startAddress += ' ';
            options.startAddress += arg;
            continue;
        }
        if (startsWithNoCase(arg, kMinimize)) options.minimize = true;
        if (startsWithNoCase(arg, kConfig)) options.configFile = arg.substr(kConfig.size());
        if (startsWithNoCase(arg, kUpdate) && i == 0) options.handOver = std::string(arg.substr(kUpdate.size()));
        if (startsWithNoCase(arg, kUrl)) {
            options.startAddress = arg.substr(kUrl.size());
            inAddress = true;
        }
    }
    return options;
}

bool isCleanStartAddress(std::string_view address) {
    for (unsigned char c : address)
        if (c <= ' ' || c == '"' || c == 0x7F) return false;
    return true;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    size_t i = 0;
    std::string program;
    // Backslashes are ordinary characters in the program's name, and a name whose quote is never
    // closed runs to the end of the line.
    if (i < line.size() && line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') program += line[i++];
        if (i < line.size()) ++i;
    } else {
        while (i < line.size() && !isBlank(line[i])) program += line[i++];
    }
    arguments.push_back(std::move(program));

    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) return arguments;
    // Opened before any character is read, so that a lone "" still yields an empty argument.
    arguments.emplace_back();

    // quotes: 0 outside quotes, 1 inside; a quote just closed makes it 2, and a
    // third quote in a row stands for a literal quote.
    int quotes = 0;
    size_t backslashes = 0;
    while (i < line.size()) {
        char c = line[i];
        if (isBlank(c) && quotes == 0) {
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i < line.size()) arguments.emplace_back();
            backslashes = 0;
        } else if (c == '\\') {
            arguments.back() += c;
            ++backslashes;
            ++i;
        } else if (c == '"') {
            std::string& arg = arguments.back();
            // The backslashes are already in the argument, so the surplus is cut off again: two
            // and a quote leave one backslash, three and a quote leave one backslash and a literal
            // quote.
            if (backslashes % 2 == 0) {
                arg.resize(arg.size() - backslashes / 2);
                ++quotes;
            } else {
                arg.resize(arg.size() - backslashes / 2 - 1);
                arg += '"';
            }
            ++i;
            backslashes = 0;
            while (i < line.size() && line[i] == '"') {
                // Inside quotes a doubled quote counts 2, then 3, which also ends the grouping:
                // "a""b c" gives a"b and c.
                if (++quotes == 3) {
                    arg += '"';
                    quotes = 0;
                }
                ++i;
            }
            if (quotes == 2) quotes = 0;
        } else {
            arguments.back() += c;
            backslashes = 0;
            ++i;
        }
    }
    return arguments;
}

std::string quoteArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote stand for half as many: double them, and
        // escape the quote itself.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote comes next, so a trailing run is doubled.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace selk
