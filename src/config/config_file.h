#pragma once
// The configuration file: read on top of a tree, written in one step.
#include <string_view>

#include "config/config_node.h"

namespace selk {

// Merges the file into the tree. The file is opened for update, so a read-only
// file counts as absent (false). Keys and values that are not UTF-8 are taken as
// the ANSI code page and converted.
bool readConfigFile(std::string_view path, ConfigTree& tree);

// Writes the tree with CR LF line ends. The text goes to "<path>.tmp", is flushed
// and then replaces the file in one step, so a failure at any point (cannot create,
// short write, flush, replace onto a read-only file) leaves the old file as it was
// and returns false.
bool writeConfigFile(const ConfigTree& tree, std::string_view path);

}  // namespace selk
