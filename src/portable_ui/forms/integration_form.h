#pragma once
// The integration page's rules: starting with the system (a value of the current
// user's Run key) and handling irc: and ircs: addresses (the current user's
// classes, both or neither), read
// from and written to the registry. Both commands quote the program's path, and
// the handler passes the address as one argument, so a folder with spaces works
// and an address cannot add arguments of its own. What the registry really holds
// is mirrored in volatile.OrvaAutoStart, volatile.OrvaLinks and volatile.RegName.
#include <array>
#include <string>
#include <string_view>

#include "config/config_node.h"
#include "platform/registry.h"

namespace selk {

inline constexpr std::string_view kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kPrefixesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\URL\\Prefixes";

// The address schemes the program is the handler of: plain and TLS links.
inline constexpr std::array<std::string_view, 2> kHandledSchemes{"irc", "ircs"};
// The current user's class keys of a scheme: Software\Classes\<scheme>, its
// DefaultIcon and its Shell\Open\Command.
std::string handlerKey(std::string_view scheme);
std::string handlerIconKey(std::string_view scheme);
std::string handlerCommandKey(std::string_view scheme);

// "path" with the lasting options of the command line the program was started
// with (commandLine, the program's name first): --minimize and --config=; and
// "path" "--url=%1".
std::string autostartCommand(std::string_view exeFile, std::string_view commandLine);
std::string handlerCommand(std::string_view exeFile);
// Whether a stored command starts this program: the path, quoted or not (letter
// case ignored), followed by the end, a space or the closing quote.
bool commandStartsProgram(std::string_view command, std::string_view exeFile);

struct IntegrationState {
    bool autostart = false;
    bool links = false;   // both schemes are handled by this program
    bool sounds = false;
};

// Reads the registry into the volatile keys; what the page's boxes show.
IntegrationState readIntegration(Registry& registry, ConfigTree& tree);

struct IntegrationFailures {
    bool autostart = false;   // the Run value could not be written or removed
    bool links = false;       // a scheme's handler could not be registered or removed
    bool any() const { return autostart || links; }
};

// Stores options.playsounds and brings the registry to the wanted state. After a
// failure the volatile keys hold what the registry really holds.
IntegrationFailures applyIntegration(Registry& registry, ConfigTree& tree, const IntegrationState& wanted);

}  // namespace selk
