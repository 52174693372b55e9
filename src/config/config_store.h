#pragma once
// Moving the configuration between the built-in defaults, the configuration file
// and the program's tree, at start and at exit.
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct ConfigLoadResult {
    bool fileRead = false;        // a configuration file was opened and read
    int pingIntervalMs = 120000;
    int pingMaximum = 3;
};

// Builds the tree from the built-in defaults (resource 4609) and the file.
ConfigLoadResult loadConfiguration(ConfigTree& tree, std::string_view fileName,
                                   std::string_view exeFile, std::string_view commandLine);

// Writes the tree without its run-time and skin branches and without values equal
// to the defaults. The file is replaced in one step; on any failure the old file
// stays as it was and false is returned. Does nothing (true) when volatile.volatile is "yes".
bool saveConfiguration(const ConfigTree& tree, std::string_view fileName);

// Clears in nodes every value equal to the same node of defaults, recursively.
void pruneDefaults(ConfigNode& nodes, const ConfigNode& defaults);

// The built-in defaults as a tree.
void readBuiltinDefaults(ConfigTree& tree);

}  // namespace selk
