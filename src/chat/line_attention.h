#pragma once
// What a printed line asks of the user. namesOwnNick: whether it speaks to them,
// their own nick as a word of what was said. Only lines of someone's words count (chat text "<bob> ...", notices
// "-bob- ...", actions "*** bob ..."), and the sender is not part of what was said,
// so the user's own lines never highlight themselves. The nick is compared by the
// IRC case mapping; a word is bounded by the line's ends or by a character no nick
// holds (so "selk:" and "selk," name selk, "selkie" does not).
#include <string_view>

namespace selk {

bool namesOwnNick(std::string_view text, int kind, std::string_view nick);

// The words of someone else in a query (a line of someone's words whose sender is
// not the user): a private message.
bool isPrivateMessage(std::string_view text, int kind, std::string_view ownNick);

// The 1301 flag of a printed line: 0 nothing, 1 a highlight, 2 a private message
// that is no highlight (it wants the user too, and fires no onMessage).
inline constexpr int kPrintedPlain = 0, kPrintedHighlight = 1, kPrintedPrivate = 2;

struct PrintSettings;

// What a line printed into a window of that kind asks of the user, and the kind it
// is shown as (kMessageEvent for the highlight text or the own nick). Only the
// conversations (channels and queries) decide; in every other window a line is plain.
struct HighlightDecision {
    int flag = kPrintedPlain;
    int kind = 0;
};
HighlightDecision decideHighlight(int windowKind, std::string_view text, int kind, const PrintSettings& settings,
                                  std::string_view ownNick);

}  // namespace selk
