/*
 * Expands the '$' sequences of an input line in one pass, and doubles '$' for text that must
 * survive it. Inserted text goes straight to the output and is not scanned again.
 */
#include "irc/commands/input_expansion.h"

#include "chat/cut_text.h"

namespace selk {
namespace {

void appendFirstWord(std::string& out, std::optional<std::string_view>& parameters) {
    if (!parameters) {
        out += ' ';
        return;
    }
    std::string_view text = *parameters;
    size_t space = text.find(' ');
    out += text.substr(0, space);
    // A text that ends in its space, such as "a ", leaves an empty text and not a missing one, so
    // the next $0 adds nothing instead of a space.
    if (space == std::string_view::npos) parameters.reset();
    else parameters = text.substr(space + 1);
}

}  // namespace

std::string expandLine(std::string_view line, std::string_view windowName,
                       std::optional<std::string_view>& parameters) {
    std::string out;
    out.reserve(line.size());
    // One sequence may carry the output past the limit; the cut at the end trims that.
    for (size_t i = 0; i < line.size() && out.size() <= kExpandedLineLimit; ++i) {
        char c = line[i];
        if (c != '$' || i + 1 == line.size()) {
            out += c;
            continue;
        }
        switch (line[i + 1]) {
        case '$': out += '$'; break;
        case 'c':
        case 'C': out += windowName; break;
        case 'p':
        case 'P':
            if (parameters) out += *parameters;
            break;
        case '0': appendFirstWord(out, parameters); break;
        default: out += c; continue;   // the next byte is copied in its own turn
        }
        ++i;
    }
    return std::string(cutText(out, kExpandedLineLimit));
}

std::string quoteDollars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '$') out += '$';
    }
    return out;
}

}  // namespace selk
