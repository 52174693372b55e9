#pragma once
// A skin's description: its layout.cfg, read in the configuration text format,
// judged by its format number and copied under skin. in the configuration tree,
// where the whole program reads it as ordinary keys.
#include <array>
#include <cstdint>
#include <string_view>

#include "config/config_node.h"
#include "skin/skin_archive.h"

namespace selk {

// The only description format the program reads (info.format).
inline constexpr int kSkinFormat = 2;
inline constexpr std::string_view kSkinDescriptionFile = "layout.cfg";

// The drawn elements in the order they are loaded.
inline constexpr std::array<std::string_view, 32> kSkinElementNames = {
    "main.Button.0", "main.Button.1", "main.Button.2", "main.Button.3",
    "main.Button.4", "main.Button.5", "main.Button.6", "main.Button.7",
    "main.Button.8", "main.Button.9", "main.Button.10", "main.Button.11",
    "main.Button.12", "main.Button.13", "main.Button.14", "main.Button.15",
    "Button", "dialog", "icons", "input", "menu", "MenuItem", "popup", "PopupItem",
    "Tab", "TabItem", "checkbox", "main", "cwnd", "pwnd", "lwnd", "swnd",
};

// Reads the archive's layout.cfg into description. False when the file is missing.
bool readSkinDescription(const SkinArchive& archive, ConfigTree& description);

// The acceptance test: layout.cfg is there, its bytes are not all zero (an entry
// that could not be decoded) and its info.format reads as 2. The description read
// is left in description either way.
bool acceptSkin(const SkinArchive& archive, ConfigTree& description);

// Copies every named top-level node of the description, with its value and all
// its children, to skin.<name>; nodes already there are kept, values overwritten.
void copyDescription(ConfigTree& tree, const ConfigTree& description);

// A flag of a skin description: on only for exactly "yes" (unlike the program's
// own settings, whose "yes" may be in any letter case).
bool skinFlag(const ConfigTree& tree, std::string_view key);

// The icon index of a command: skin.icons.commands.<letters> (the letters compared
// case-insensitively), else skin.icons.commands.default; -1 (no icon) when neither
// is there.
int commandIcon(const ConfigTree& tree, std::string_view letters);
// The same for a command code: four letters packed big-endian.
int commandIcon(uint32_t code);

}  // namespace selk
