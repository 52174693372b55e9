// Choosing the wire code page by name ("!charset", options.charset at start-up),
// the report of the choice, and with "auto" the page each conversation is
// answered in.
#include "irc/charset_selection.h"

#include <algorithm>

#include "chat/irc_names.h"
#include "irc/charset.h"
#include "irc/irc_message.h"
#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/string_names.h"
#include "text/string_table.h"

namespace selk {
namespace {

using text::kCodepageIsText;   // "*** Codepage is %s"
inline constexpr size_t kNameBytes = 63;

bool hasByteBeyondAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

bool charsetIsAuto(const ConfigTree& tree) {
    const ConfigNode* selected = tree.find("volatile.charset");
    return selected && selected->intValue() == kCharsetAuto;
}

std::string selectCharset(ConfigTree& tree, std::string_view name) {
    const ConfigNode* selected = tree.find("volatile.charset");
    int codePage = selected ? selected->intValue() : 0;
    if (!name.empty()) {
        name = name.substr(0, kNameBytes);
        codePage = equalsNoCase(name, kCharsetAutoName) ? kCharsetAuto : static_cast<int>(codePageOfName(name));
        tree.at("options.charset").setValue(name);
        tree.at("volatile.charset").setInt(codePage);
    }
    std::string report = codePage == kCharsetAuto ? std::string(kCharsetAutoName)
                                                  : codePageReportName(static_cast<unsigned>(std::max(0, codePage)));
    std::string line = loadString(kCodepageIsText);
    if (size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, report);
    return line;
}

void noteHeardCodePage(HeardCodePages& heard, const IrcMessage& m, std::string_view raw, unsigned codePage) {
    if (!hasByteBeyondAscii(raw)) return;
    std::string window;
    if (m.command == "PRIVMSG" || m.command == "NOTICE") {
        // To a channel: the channel's window; to the client: the sender's query.
        std::string_view target = m.param(1);
        window = isChannelName(target) ? ircFolded(target) : ircFolded(m.nick);
    }
    heard.pages[window] = codePage;
}

unsigned sendCodePage(const ConfigTree& tree, const HeardCodePages& heard, std::string_view target) {
    if (!charsetIsAuto(tree)) return wireCodePage(tree);
    auto found = heard.pages.find(ircFolded(target));
    return found != heard.pages.end() ? found->second : kCodePageUtf8;
}

}  // namespace selk
