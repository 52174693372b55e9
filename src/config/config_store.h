#pragma once
// Moving the configuration between the built-in defaults, the configuration file
// and the program's tree, at start and at exit.
#include <functional>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct ConfigLoadResult {
    bool fileRead = false;        // a configuration file was opened and read
    int pingIntervalMs = 120000;  // keepalive period
    int pingMaximum = 3;          // unanswered keepalive pings tolerated
};

// Builds the tree afresh from the built-in defaults (resource 4609) and, unless
// volatile.volatile is "yes", the file on top of the defaults of aliases, event,
// irc, logging and options; the default server list stays only when no file was
// read. Then volatile.ExeFile and volatile.CommandLine are set; the caller selects
// the wire character set from options.charset.
ConfigLoadResult loadConfiguration(ConfigTree& tree, std::string_view fileName,
                                   std::string_view exeFile, std::string_view commandLine);

// Writes the tree without its run-time and skin branches and without values equal
// to the defaults. The file is replaced in one step; on any failure the old file
// stays as it was and false is returned. Does nothing (true) when volatile.volatile is "yes".
// The caller stores options.window first.
bool saveConfiguration(const ConfigTree& tree, std::string_view fileName);

// Clears, among the children of nodes, every value equal (byte for byte) to the
// child of the same name among the children of defaults, and goes on below every
// child that has a counterpart, equal or not.
void pruneDefaults(ConfigNode& nodes, const ConfigNode& defaults);

// The built-in defaults, merged into the tree.
void readBuiltinDefaults(ConfigTree& tree);

// Server passwords are kept in the file in protected form. The IRC engine installs
// the two conversions at start-up; while unset, passwords pass through unchanged.
struct ConfigSecretHooks {
    // On the tree just read from the file (defaults included), before volatile is copied in.
    std::function<void(ConfigTree&)> reveal;
    // On the pruned copy about to be written.
    std::function<void(ConfigTree&)> protect;
};
ConfigSecretHooks& configSecretHooks();

}  // namespace selk
