#include "chat/print_settings.h"

#include <array>

#include "chat/chat_window.h"
#include "chat/cut_text.h"
#include "skin/skin_color.h"

namespace selk {
namespace {

constexpr size_t kFaceLimit = 31;

// The children of skin.message: the face, then the colour of each kind from 1 on
// (kind 0 is skin.message itself).
constexpr std::array<std::string_view, 9> kMessageChildren = {
    "font", "system", "ctcp", "intern", "event", "motd", "notice", "action", "timestamp",
};

bool yes(std::string_view value) { return equalsNoCase(value, "yes"); }

}  // namespace

uint32_t PrintSettings::color(int kind) const {
    if (kind < 0 || kind > kMessageTimestamp) kind = kMessageNormal;
    const ConfigNode* node = kind == kMessageNormal ? colors : kindColors[kind];
    // What skinColor gives a key without a fallback group.
    return node ? parseColor(node->value()) : 0;
}

namespace {

unsigned char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : static_cast<unsigned char>(c); }

// One pass over a node's children picks the ones named (the first of each name, as
// a lookup finds it). The names are lower case; a child's name is compared whole
// only when its length and first letter agree.
template <size_t N>
void pick(const ConfigNode* parent, const std::array<std::string_view, N>& names,
          std::array<const ConfigNode*, N>& found) {
    found.fill(nullptr);
    if (!parent) return;
    size_t missing = N;
    for (const auto& child : parent->children()) {
        const std::string& name = child->name();
        if (name.empty()) continue;
        for (size_t i = 0; i < N; ++i) {
            if (!found[i] && name.size() == names[i].size() && lower(name[0]) == names[i][0] &&
                equalsNoCase(name, names[i])) {
                found[i] = child.get();
                if (--missing == 0) return;
            }
        }
    }
}

std::string_view valueOf(const ConfigNode* node) { return node ? std::string_view(node->value()) : ""; }

}  // namespace

PrintSettings readPrintSettings(const ConfigTree& tree) {
    PrintSettings s;
    std::array<const ConfigNode*, 2> top;
    pick(&tree.root(), std::array<std::string_view, 2>{"options", "skin"}, top);
    std::array<const ConfigNode*, 2> options;
    pick(top[0], std::array<std::string_view, 2>{"timestamp", "highlight"}, options);
    s.timestamp = yes(valueOf(options[0]));
    std::array<const ConfigNode*, 1> format;
    pick(options[0], std::array<std::string_view, 1>{"format"}, format);
    s.timestampFormat = valueOf(format[0]);
    std::array<const ConfigNode*, 3> highlight;
    pick(options[1], std::array<std::string_view, 3>{"validate", "text", "textonly"}, highlight);
    s.validate = yes(valueOf(highlight[0]));
    s.highlightText = valueOf(highlight[1]);
    s.textOnly = yes(valueOf(highlight[2]));

    // The skin branch is long (hundreds of keys) and indexed: a lookup, not a pass.
    s.colors = top[1] ? top[1]->find(".message") : nullptr;
    std::array<const ConfigNode*, 9> message;
    pick(s.colors, kMessageChildren, message);
    s.face = cutText(valueOf(message[0]), kFaceLimit);
    for (int kind = 1; kind <= kMessageTimestamp; ++kind) s.kindColors[kind] = message[kind];
    return s;
}

}  // namespace selk
