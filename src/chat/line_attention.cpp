#include "chat/line_attention.h"

#include "chat/chat_window.h"
#include "chat/irc_names.h"
#include "chat/print_settings.h"

namespace selk {
namespace {

// Letters, digits, the nick specials and every byte of a non-ASCII letter.
bool inNick(unsigned char c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= '}') || c == '-';
}

struct Line {
    std::string_view sender, said;
    bool someones = false;   // a line of someone's words
};

// The sender and what was said, by the line's format.
Line partsOf(std::string_view text, int kind) {
    auto split = [&](std::string_view opening, std::string_view closing) -> Line {
        if (text.substr(0, opening.size()) != opening) return {};
        const size_t end = text.find(closing, opening.size());
        if (end == std::string_view::npos) return {};
        return {text.substr(opening.size(), end - opening.size()), text.substr(end + closing.size()), true};
    };
    switch (kind) {
    case kMessageNormal: return split("<", "> ");
    case kMessageNotice: return split("-", "- ");
    case kMessageAction: return split("*** ", " ");
    default: return {};
    }
}

}  // namespace

bool namesOwnNick(std::string_view text, int kind, std::string_view nick) {
    if (nick.empty()) return false;
    const std::string_view words = partsOf(text, kind).said;
    for (size_t at = 0; at + nick.size() <= words.size(); ++at) {
        if (at > 0 && inNick(static_cast<unsigned char>(words[at - 1]))) continue;
        const size_t end = at + nick.size();
        if (end < words.size() && inNick(static_cast<unsigned char>(words[end]))) continue;
        if (ircNamesEqual(words.substr(at, nick.size()), nick)) return true;
    }
    return false;
}

bool isPrivateMessage(std::string_view text, int kind, std::string_view ownNick) {
    const Line line = partsOf(text, kind);
    return line.someones && !line.sender.empty() && !ircNamesEqual(withoutModePrefix(line.sender), ownNick);
}

HighlightDecision decideHighlight(int windowKindValue, std::string_view text, int kind, const PrintSettings& settings,
                                  std::string_view ownNick) {
    HighlightDecision decided{kPrintedPlain, kind};
    if (!windowKind(windowKindValue).conversation) return decided;
    if (!settings.validate) {
        decided.flag = kPrintedHighlight;
    } else if (text.find(settings.highlightText) != std::string_view::npos ||
               (settings.ownNick && namesOwnNick(text, kind, ownNick))) {
        decided = {kPrintedHighlight, kMessageEvent};
    }
    // Only chat text raises the flag when asked; a chat line that contains the
    // highlight text still does, though it is shown as an event.
    if (kind != kMessageNormal && settings.textOnly) decided.flag = kPrintedPlain;
    if (!decided.flag && windowKindValue == kQueryWindow && isPrivateMessage(text, kind, ownNick))
        decided.flag = kPrintedPrivate;
    return decided;
}

}  // namespace selk
