#pragma once
// The configuration text format: entries "key = 'value';" with backslash escapes,
// "//" and "/* */" comments. Also the format of a skin's layout.cfg.
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

inline constexpr size_t kConfigTokenLimit = 1023;   // longer keys and values are cut

// Called on each key and each value as it is read, after the cut to 1023 bytes and
// before it is used; may change it in place. The configuration file's reader
// repairs the encoding of old files with it.
using ConfigTokenFilter = void (*)(std::string& token);

// Merges the entries of the text into the tree (find-or-create and replace only).
// Every byte counts, NUL included; nothing in the text can make reading fail.
void readConfigText(std::string_view text, ConfigTree& tree, ConfigTokenFilter filter = nullptr);

// The text the writer produces for the tree, one entry per line ended by lineEnd
// (the file writer passes CR LF, as a file written in text mode gets).
std::string writeConfigText(const ConfigTree& tree, std::string_view lineEnd = "\n");

}  // namespace selk
