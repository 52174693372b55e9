#include "skin/skin_color.h"

#include <string>

namespace selk {
namespace {

// "%x" on one two-character field: blanks, a sign, an optional "0x", then hex
// digits up to the first other character. A negative value wraps as the unsigned
// conversion does; only its low byte is kept, so one field never spills into the
// next channel.
unsigned hexPair(std::string_view pair) {
    size_t i = 0;
    while (i < pair.size() && (pair[i] == ' ' || (pair[i] >= '\t' && pair[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < pair.size() && (pair[i] == '+' || pair[i] == '-')) negative = pair[i++] == '-';
    if (i + 1 < pair.size() && pair[i] == '0' && (pair[i + 1] == 'x' || pair[i + 1] == 'X')) i += 2;
    unsigned value = 0;
    for (; i < pair.size(); ++i) {
        const char c = pair[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return (negative ? 0u - value : value) & 0xFF;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

struct GroupRow {
    int index;
    const char* group;
    int fallback;   // the entry an absent key falls back to
};

// Filled top to bottom; every fallback names a row above it (the base row falls
// back to the system colours instead).
constexpr GroupRow kGroupRows[] = {
    {kColorBase, "base", -1},
    {kColorDialog, "dialog", kColorBase},
    {kColorStatic, "static", kColorDialog},
    {kColorEdit, "edit", kColorBase},
    {kColorListbox, "listbox", kColorBase},
    {kColorSwnd, "swnd", kColorBase},
    {kColorCwnd, "cwnd", kColorBase},
    {kColorInput, "input", kColorEdit},
    {kColorPwnd, "pwnd", kColorListbox},
    {kColorLwnd, "lwnd", kColorListbox},
    {kColorChannellist, "channellist", kColorListbox},
};

}  // namespace

Color parseColor(std::string_view text) {
    if (text.size() < 7 || text[0] != '#') return 0;
    return rgbColor(hexPair(text.substr(1, 2)), hexPair(text.substr(3, 2)),
                    hexPair(text.substr(5, 2)));
}

SkinColorTable& skinColors() {
    static SkinColorTable table;
    return table;
}

Color skinColor(const ConfigTree& tree, const SkinColorTable& table, std::string_view key,
                int fallback) {
    if (const ConfigNode* node = tree.find(key)) return parseColor(node->value());
    if (fallback < 0 || fallback >= kSkinColorGroups) return 0;
    if (endsWith(key, "background")) return table[fallback].background;
    if (endsWith(key, "text")) return table[fallback].text;
    return 0;
}

Color skinColor(std::string_view key, int fallback) {
    return skinColor(config(), skinColors(), key, fallback);
}

void fillSkinColorTable(const ConfigTree& tree, SkinColorTable& table, Color windowText,
                        Color window) {
    for (const GroupRow& row : kGroupRows) {
        const std::string prefix = std::string("skin.") + row.group + ".color.";
        const std::string textKey = prefix + "text";
        const std::string backgroundKey = prefix + "background";
        SkinColorPair& entry = table[row.index];
        if (row.fallback < 0) {
            const ConfigNode* text = tree.find(textKey);
            const ConfigNode* background = tree.find(backgroundKey);
            entry.text = text ? parseColor(text->value()) : windowText;
            entry.background = background ? parseColor(background->value()) : window;
        } else {
            entry.text = skinColor(tree, table, textKey, row.fallback);
            entry.background = skinColor(tree, table, backgroundKey, row.fallback);
        }
    }
}

}  // namespace selk
