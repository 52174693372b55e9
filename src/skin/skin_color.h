#pragma once
// Skin colours: the "#RRGGBB" texts of a skin description and the table of the
// eleven control colour groups that every skinned control takes its colours from.
#include <array>
#include <cstdint>
#include <string_view>

#include "config/config_node.h"

namespace selk {

// A colour as the platform stores it: red + green * 256 + blue * 65536.
using Color = uint32_t;

constexpr Color rgbColor(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

// "#RRGGBB" (more characters are ignored); a text shorter than 7 characters or not
// starting with '#' is black. Each pair is read as "%x" would read it.
Color parseColor(std::string_view text);

// Indices of the control colour groups.
enum SkinColorGroup : int {
    kColorBase = 0,
    kColorEdit = 1,
    kColorStatic = 2,
    kColorListbox = 3,
    kColorSwnd = 4,
    kColorCwnd = 5,
    kColorInput = 6,
    kColorPwnd = 7,
    kColorLwnd = 8,
    kColorChannellist = 9,
    kColorDialog = 10,
};
inline constexpr int kSkinColorGroups = 11;

struct SkinColorPair {
    Color text = 0;
    Color background = 0;
};
using SkinColorTable = std::array<SkinColorPair, kSkinColorGroups>;

// The program's table, filled from the current skin (the Win32 side keeps a brush
// of each background colour beside it).
SkinColorTable& skinColors();

// The colour of a full key ("skin.edit.color.text"): parseColor of its value when
// the key exists, even when that value is no colour; otherwise the text or
// background colour of table entry fallback (by the key's ending), else black.
Color skinColor(const ConfigTree& tree, const SkinColorTable& table, std::string_view key,
                int fallback);
Color skinColor(std::string_view key, int fallback);   // config() and skinColors()

// Fills every entry in the order that lets an absent key fall back to an entry
// filled before it. The base group falls back to the system's window text and
// window background colours, passed in.
void fillSkinColorTable(const ConfigTree& tree, SkinColorTable& table, Color windowText,
                        Color window);

}  // namespace selk
