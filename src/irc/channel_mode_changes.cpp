/*
 * Pairs the letters of a MODE line with their parameters, using letter sets that readSupportToken
 * keeps up to date from the server's announcements. Those tokens must be taken in before the lines
 * they govern, since one wrongly classed letter shifts the parameters of the letters after it. The
 * resulting changes hold views into the caller's parameters and must not outlive that text.
 */
#include "irc/channel_mode_changes.h"

namespace selk {
namespace {

constexpr char kKeyMode = 'k';

bool holds(std::string_view letters, char mode) { return letters.find(mode) != std::string_view::npos; }

// The sign matters only for whenSetModes. A letter in none of the sets takes no parameter, so
// unknown modes leave the parameter position alone.
bool takesParameter(const ServerChannelModes& server, char mode, bool on) {
    return isMemberMode(server, mode) || holds(server.listModes, mode) || holds(server.alwaysModes, mode) ||
           (on && holds(server.whenSetModes, mode));
}

// "(qaohv)~&@%+" -> "qaohv", with o and v added when the server left them out.
std::string memberModesOf(std::string_view prefix) {
    std::string modes;
    if (!prefix.empty() && prefix[0] == '(') {
        size_t close = prefix.find(')');
        if (close != std::string_view::npos) modes.assign(prefix.substr(1, close - 1));
    }
    // Added after parsing, so an empty or unclosed prefix still yields "ov", and "(qo)@" yields
    // "qov".
    for (char always : {'o', 'v'})
        if (!holds(modes, always)) modes += always;
    return modes;
}

// The comma-separated field n of "A,B,C,D", empty when there are fewer.
std::string_view field(std::string_view list, int n) {
    // Each round drops one field and its comma: for n = 2, "b,k,l,imnt" shrinks to "l,imnt", from
    // which "l" is returned.
    for (int i = 0; i < n; ++i) {
        size_t comma = list.find(',');
        if (comma == std::string_view::npos) return {};
        list.remove_prefix(comma + 1);
    }
    return list.substr(0, list.find(','));
}

}  // namespace

bool isMemberMode(const ServerChannelModes& server, char mode) { return holds(server.memberModes, mode); }

void readSupportToken(ServerChannelModes& modes, std::string_view token) {
    // A freshly built value supplies the initial sets that a withdrawn token goes back to.
    const ServerChannelModes defaults;
    if (token == "-PREFIX") {
        modes.memberModes = defaults.memberModes;
    } else if (token.starts_with("PREFIX=")) {
        modes.memberModes = memberModesOf(token.substr(7));
    } else if (token == "-CHANMODES") {
        modes.listModes = defaults.listModes;
        modes.alwaysModes = defaults.alwaysModes;
        modes.whenSetModes = defaults.whenSetModes;
    } else if (token.starts_with("CHANMODES=")) {
        // The fourth field is not stored, as its letters behave like unlisted ones. Fields left
        // out become empty sets, not the defaults.
        std::string_view list = token.substr(10);
        modes.listModes = field(list, 0);
        modes.alwaysModes = field(list, 1);
        modes.whenSetModes = field(list, 2);
    }
}

std::vector<ModeChange> modeChanges(const ServerChannelModes& server, std::string_view modes,
                                    std::span<const std::string_view> parameters) {
    std::vector<ModeChange> changes;
    size_t next = 0;
    bool on = true;
    for (char mode : modes) {
        if (mode == '+' || mode == '-') {
            on = mode == '+';
            continue;
        }
        ModeChange change{on, mode, {}};
        // When parameters run out the change is still recorded, with an empty parameter.
        if (takesParameter(server, mode, on) && next < parameters.size()) change.parameter = parameters[next++];
        changes.push_back(change);
    }
    return changes;
}

// Later changes overwrite earlier ones whatever their sign, so "+k-k" with the single parameter
// "x" gives an empty result.
std::string_view keyParameter(std::span<const ModeChange> changes) {
    std::string_view key;
    for (const ModeChange& change : changes)
        if (change.mode == kKeyMode) key = change.parameter;
    return key;
}

}  // namespace selk
