#pragma once
// The changes a channel MODE line makes: each mode letter with the parameter it
// takes. Which letters take one is the server's to say, in its 005 reply:
//
//   :srv 005 me PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imnpst :are supported
//
// PREFIX names the member modes (each takes a nick); CHANMODES lists, comma by
// comma, the modes that take a parameter always (lists such as bans, then the key),
// only when set (the limit), and never. So
//
//   MODE #c +ov a b       o takes a, v takes b
//   MODE #c +lo 10 a      l takes 10, o takes a
//   MODE #c -lo a         -l takes none, o takes a
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

// What the server has said about its channel modes; until it says, what servers
// without a 005 reply use.
struct ServerChannelModes {
    std::string memberModes = "ohv";   // PREFIX; o and v are always among them
    std::string listModes = "beI";     // always a parameter (a mask)
    std::string alwaysModes = "k";     // always a parameter (the key)
    std::string whenSetModes = "l";    // a parameter when set only (the limit)
};

// Takes in one token of a 005 reply ("PREFIX=(ov)@+", "CHANMODES=b,k,l,imnt",
// "-PREFIX"); every other token is left alone.
void readSupportToken(ServerChannelModes& modes, std::string_view token);

struct ModeChange {
    bool on;
    char mode;
    std::string_view parameter;   // empty for a mode without one (or when the line ran out)
};

// The changes of a mode text such as "+ov-k" with the parameters that followed it,
// in order; the sign starts as '+'.
std::vector<ModeChange> modeChanges(const ServerChannelModes& server, std::string_view modes,
                                    std::span<const std::string_view> parameters);

bool isMemberMode(const ServerChannelModes& server, char mode);

// The parameter the last key change (k) took, empty when there was none.
std::string_view keyParameter(std::span<const ModeChange> changes);

}  // namespace selk
