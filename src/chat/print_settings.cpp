#include "chat/print_settings.h"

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

std::string_view valueOf(const ConfigNode* node) { return node ? std::string_view(node->value()) : ""; }
bool yes(const ConfigNode* node) { return node && equalsNoCase(node->value(), "yes"); }

}  // namespace

uint32_t PrintSettings::color(int kind) const {
    if (kind < 0 || kind > kMessageTimestamp) kind = kMessageNormal;
    return colors[static_cast<size_t>(kind)];
}

const ConfigNode* PrintSettingsReader::child(const ConfigNode* parent, std::string_view name,
                                             Place& place) {
    if (!parent) {
        place.node = nullptr;
        return nullptr;
    }
    const auto& children = parent->children();
    // The remembered node is only looked at once the parent's list shows it in its
    // place; new keys are appended, so it is then still the first of its name.
    if (place.node && place.index < children.size() && children[place.index].get() == place.node &&
        place.node->name() == place.spelling)
        return place.node;
    place.node = nullptr;
    const ConfigNode* found = parent->findChild(name);
    if (!found) return nullptr;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == found) {
            place.node = found;
            place.index = i;
            place.spelling = found->name();
            break;
        }
    }
    return found;
}

uint32_t PrintSettingsReader::color(const ConfigNode* node, ParsedColor& parsed) {
    // What skinColor gives a key without a fallback group: black when it is missing.
    if (!node) return 0;
    if (parsed.node != node || parsed.text != node->value()) {
        parsed.node = node;
        parsed.text = node->value();
        parsed.color = parseColor(parsed.text);
    }
    return parsed.color;
}

PrintSettings PrintSettingsReader::read(const ConfigTree& tree, bool withHighlight, int kind) {
    PrintSettings s;
    const ConfigNode* root = &tree.root();
    const ConfigNode* options = child(root, "options", options_);
    const ConfigNode* timestamp = child(options, "timestamp", timestamp_);
    s.timestamp = yes(timestamp);
    if (s.timestamp) s.timestampFormat = valueOf(child(timestamp, "format", format_));
    s.colorCodes = yes(child(options, "colors", colorCodes_));
    // Not a number, or below 1, is the default.
    if (const ConfigNode* scrollback = child(options, "scrollback", scrollback_); scrollback) {
        int lines = scrollback->intValue();
        if (lines > 0) s.scrollback = static_cast<size_t>(lines);
    }
    if (withHighlight) {
        const ConfigNode* highlight = child(options, "highlight", highlight_);
        s.validate = yes(child(highlight, "validate", validate_));
        s.highlightText = valueOf(child(highlight, "text", text_));
        s.textOnly = yes(child(highlight, "textonly", textOnly_));
        s.ownNick = yes(child(highlight, "nick", ownNick_));
    }

    const ConfigNode* message = child(child(root, "skin", skin_), "message", message_);
    s.face = cutText(valueOf(child(message, "font", font_)), kFaceLimit);
    if (kind < kAllKinds || kind > kMessageTimestamp) kind = kMessageNormal;
    for (int k = 0; k <= kMessageTimestamp; ++k) {
        // A highlighted line is shown as an event.
        bool wanted = kind == kAllKinds || k == kind || k == kMessageTimestamp ||
                      (withHighlight && k == kMessageEvent);
        if (!wanted) continue;
        auto i = static_cast<size_t>(k);
        const ConfigNode* node = k == kMessageNormal ? message : child(message, kKindChildren[i], kinds_[i]);
        s.colors[i] = color(node, colors_[i]);
    }
    return s;
}

}  // namespace selk
