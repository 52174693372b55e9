#pragma once
// The settings that one printed line depends on, read once per line. The values
// are views into the configuration tree and stay valid only while the line is
// printed.
#include <cstdint>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct PrintSettings {
    bool timestamp = false;               // options.timestamp
    std::string_view timestampFormat;     // options.timestamp.format
    bool validate = false;                // options.highlight.validate
    std::string_view highlightText;       // options.highlight.text
    bool textOnly = false;                // options.highlight.textonly
    std::string_view face;                // skin.message.font, at most 31 bytes
    const ConfigNode* kindColors[9] = {}; // skin.message (kind 0) and its children by kind

    // The colour of a message kind (8: the timestamp): its skin.message key read as a
    // colour, black when the key is missing or was not read.
    uint32_t color(int kind) const;
};

inline constexpr int kAllKinds = -1;

// Found through the parent nodes, each read in one pass, so a line costs a few
// short scans instead of a walk from the top for every key. The highlight keys are
// read only when asked for (and then the event colour too), and the colours of the
// timestamp and of kind only (of every kind for kAllKinds).
PrintSettings readPrintSettings(const ConfigTree& tree, bool withHighlight, int kind);

}  // namespace selk
