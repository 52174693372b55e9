#include "chat/print_settings.h"

#include <array>
#include <span>

#include "chat/chat_window.h"
#include "chat/cut_text.h"
#include "skin/skin_color.h"

namespace selk {
namespace {

constexpr size_t kFaceLimit = 31;

// The children of skin.message that colour each kind from 1 on (kind 0 is
// skin.message itself).
constexpr std::array<std::string_view, 9> kKindChildren = {
    "", "system", "ctcp", "intern", "event", "motd", "notice", "action", "timestamp",
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A key name against a lower-case one, ASCII case-insensitively (as keys compare).
bool sameName(std::string_view name, std::string_view lowerName) {
    if (name.size() != lowerName.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (lower(name[i]) != lowerName[i]) return false;
    }
    return true;
}

// One pass over a node's children picks the ones named (the first of each name, as
// a lookup finds it). The names are lower case.
void pick(const ConfigNode* parent, std::span<const std::string_view> names,
          std::span<const ConfigNode*> found) {
    std::fill(found.begin(), found.end(), nullptr);
    if (!parent) return;
    size_t missing = names.size();
    for (const auto& child : parent->children()) {
        const std::string& name = child->name();
        for (size_t i = 0; i < names.size(); ++i) {
            if (!found[i] && sameName(name, names[i])) {
                found[i] = child.get();
                if (--missing == 0) return;
            }
        }
    }
}

std::string_view valueOf(const ConfigNode* node) { return node ? std::string_view(node->value()) : ""; }
bool yes(const ConfigNode* node) { return node && equalsNoCase(node->value(), "yes"); }

}  // namespace

uint32_t PrintSettings::color(int kind) const {
    if (kind < 0 || kind > kMessageTimestamp) kind = kMessageNormal;
    // What skinColor gives a key without a fallback group.
    return kindColors[kind] ? parseColor(kindColors[kind]->value()) : 0;
}

PrintSettings readPrintSettings(const ConfigTree& tree, bool withHighlight, int kind) {
    PrintSettings s;
    const ConfigNode* top[2];
    pick(&tree.root(), std::array<std::string_view, 2>{"options", "skin"}, top);

    const ConfigNode* options[2];
    pick(top[0], std::array<std::string_view, 2>{"timestamp", "highlight"}, options);
    s.timestamp = yes(options[0]);
    if (s.timestamp) {
        const ConfigNode* format[1];
        pick(options[0], std::array<std::string_view, 1>{"format"}, format);
        s.timestampFormat = valueOf(format[0]);
    }
    if (withHighlight) {
        const ConfigNode* highlight[3];
        pick(options[1], std::array<std::string_view, 3>{"validate", "text", "textonly"}, highlight);
        s.validate = yes(highlight[0]);
        s.highlightText = valueOf(highlight[1]);
        s.textOnly = yes(highlight[2]);
    }

    // The skin branch is long (hundreds of keys) and indexed: a lookup, not a pass.
    const ConfigNode* message = top[1] ? top[1]->find(".message") : nullptr;
    if (kind < 0 || kind > kMessageTimestamp) kind = kind == kAllKinds ? kAllKinds : kMessageNormal;
    s.kindColors[kMessageNormal] = message;
    std::array<std::string_view, 10> names{"font"};
    std::array<int, 10> kinds{};
    size_t count = 1;
    for (int k = 1; k <= kMessageTimestamp; ++k) {
        // A highlighted line is shown as an event.
        bool wanted = kind == kAllKinds || k == kind || k == kMessageTimestamp ||
                      (withHighlight && k == kMessageEvent);
        if (wanted) {
            names[count] = kKindChildren[static_cast<size_t>(k)];
            kinds[count++] = k;
        }
    }
    std::array<const ConfigNode*, 10> found;
    pick(message, std::span(names.data(), count), std::span(found.data(), count));
    s.face = cutText(valueOf(found[0]), kFaceLimit);
    for (size_t i = 1; i < count; ++i) s.kindColors[kinds[i]] = found[i];
    return s;
}

}  // namespace selk
