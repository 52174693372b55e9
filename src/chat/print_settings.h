#pragma once
// The settings that one printed line depends on, read once per line. The texts are
// views into the configuration tree and stay valid only while the line is printed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct PrintSettings {
    bool timestamp = false;               // options.timestamp
    std::string_view timestampFormat;     // options.timestamp.format
    bool validate = false;                // options.highlight.validate
    std::string_view highlightText;       // options.highlight.text
    bool textOnly = false;                // options.highlight.textonly
    bool ownNick = false;                 // options.highlight.nick: the user's nick highlights too
    bool colorCodes = false;              // options.colors: formatting codes shown as styles
    size_t scrollback = 100000;           // options.scrollback: lines a window keeps, at least 1
    std::string_view face;                // skin.message.font, at most 31 bytes
    // The colours of the kinds that were asked for (8: the timestamp): each its
    // skin.message key read as a colour, black when the key is missing.
    std::array<uint32_t, 9> colors{};

    uint32_t color(int kind) const;
};

inline constexpr int kAllKinds = -1;

// Reads PrintSettings for every line. It remembers where it found each key and,
// before using a remembered node, checks that the node is still the child at the
// same position of a parent that is itself still in the tree, and still has its
// name; anything moved, removed or renamed is looked up again. So a line costs a
// few comparisons instead of a walk over the key lists, and never touches a node
// that has gone. The colours are parsed again only when their text changed.
class PrintSettingsReader {
public:
    // The highlight keys only when asked for (and then the event colour too); the
    // colours of the timestamp and of kind only (of every kind for kAllKinds).
    PrintSettings read(const ConfigTree& tree, bool withHighlight, int kind);

private:
    struct Place {
        const ConfigNode* node = nullptr;
        size_t index = 0;
        std::string spelling;   // the node's own name, compared exactly
    };
    struct ParsedColor {
        const ConfigNode* node = nullptr;
        std::string text;
        uint32_t color = 0;
    };
    static const ConfigNode* child(const ConfigNode* parent, std::string_view name, Place& place);
    uint32_t color(const ConfigNode* node, ParsedColor& parsed);

    Place options_, skin_, timestamp_, format_, highlight_, validate_, text_, textOnly_, ownNick_;
    Place colorCodes_, scrollback_;
    Place message_, font_;
    std::array<Place, 9> kinds_;
    std::array<ParsedColor, 9> colors_;
};

}  // namespace selk
