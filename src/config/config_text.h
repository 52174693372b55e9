#pragma once
// The configuration text format: entries "key = 'value';" with backslash escapes,
// "//" and "/* */" comments. Also the format of a skin's layout.cfg.
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

inline constexpr size_t kConfigTokenLimit = 1023;   // longer keys and values are cut

// Merges the entries of the text into the tree (find-or-create and replace only).
void readConfigText(std::string_view text, ConfigTree& tree);

// The text the writer produces for the tree (LF line ends; the file writer turns
// them into CR LF as text mode does).
std::string writeConfigText(const ConfigTree& tree);

}  // namespace selk
