#pragma once
// The configuration file: read on top of a tree, written in one step.
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

// Merges the file into the tree; false when it cannot be opened. A read-only file is
// read like any other. A UTF-8 byte-order mark at its start is skipped, a file that
// starts with a UTF-16 one is converted; keys and values that are not UTF-8 are
// taken as the ANSI code page and converted.
bool readConfigFile(std::string_view path, ConfigTree& tree);

// Writes the tree with CR LF line ends. The text goes to "<path>.tmp", is flushed
// and then replaces the file in one step, so a failure at any point (cannot create,
// short write, flush, replace) leaves the old file as it was and returns false.
// A read-only file is never written (false). A file that is not in the program's
// own format (UTF-16) is first kept as backupName(path); when that fails, nothing
// is written.
bool writeConfigFile(const ConfigTree& tree, std::string_view path);

// "<path>.bak": where a file in a foreign format is kept before it is written over.
std::string backupName(std::string_view path);

}  // namespace selk
