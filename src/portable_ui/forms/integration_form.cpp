#include "portable_ui/forms/integration_form.h"

#include <span>
#include <vector>

#include "config/command_line.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

std::string quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

void setYes(ConfigTree& tree, std::string_view key, bool yes) { tree.at(key).setValue(yes ? "yes" : "no"); }

// The name of this program's Run value, empty when none; the last match wins.
std::string findAutostart(Registry& registry, std::string_view exeFile) {
    std::string name;
    if (exeFile.empty()) return name;
    for (const RegistryValue& value : registry.values(RegistryRoot::currentUser, kRunKey))
        if (value.text && commandStartsProgram(*value.text, exeFile)) name = value.name;
    return name;
}

// Registered only when every scheme's command starts this program: a half
// registration (one written by an older version, say) shows as none, and the
// next apply completes it.
bool handlerRegistered(Registry& registry, std::string_view exeFile) {
    for (std::string_view scheme : kHandledSchemes) {
        const std::optional<std::string> command = registry.text(RegistryRoot::currentUser, handlerCommandKey(scheme), "");
        if (!command || !commandStartsProgram(*command, exeFile)) return false;
    }
    return true;
}

bool writeAutostart(Registry& registry, ConfigTree& tree, bool wanted) {
    const std::string& exeFile = tree.value("volatile.ExeFile");
    std::string name = tree.value("volatile.RegName");
    if (!wanted) {
        if (name.empty()) return true;
        if (!registry.removeValue(RegistryRoot::currentUser, kRunKey, name)) return false;
        tree.at("volatile.RegName").setValue("");
        return true;
    }
    if (name.empty()) {
        // The lowest number from 1 that no value of the key has.
        const std::vector<RegistryValue> values = registry.values(RegistryRoot::currentUser, kRunKey);
        for (int number = 1; name.empty(); ++number) {
            const std::string candidate = std::to_string(number);
            bool taken = false;
            for (const RegistryValue& value : values) taken = taken || equalsNoCase(value.name, candidate);
            if (!taken) name = candidate;
        }
    }
    const std::string command = autostartCommand(exeFile, tree.value("volatile.CommandLine"));
    if (!registry.setText(RegistryRoot::currentUser, kRunKey, name, command)) return false;
    tree.at("volatile.RegName").setValue(name);
    return true;
}

bool writeSchemeHandler(Registry& registry, std::string_view scheme, std::string_view exeFile, bool wanted) {
    const std::string prefix = std::string(scheme) + "://";
    // The per-machine prefix may be out of the user's reach; it is only a hint.
    if (!wanted) {
        registry.removeValue(RegistryRoot::localMachine, kPrefixesKey, scheme);
        return registry.removeTree(RegistryRoot::currentUser, handlerKey(scheme));
    }
    const bool written =
        registry.setText(RegistryRoot::currentUser, handlerKey(scheme), "URL Protocol", "") &&
        registry.setText(RegistryRoot::currentUser, handlerIconKey(scheme), "", exeFile) &&
        registry.setText(RegistryRoot::currentUser, handlerCommandKey(scheme), "", handlerCommand(exeFile));
    registry.setText(RegistryRoot::localMachine, kPrefixesKey, scheme, prefix);
    return written;
}

// Every scheme is tried even when one fails, so that as much as can be is done
// (or undone); the failure is reported all the same.
bool writeHandler(Registry& registry, std::string_view exeFile, bool wanted) {
    bool written = true;
    for (std::string_view scheme : kHandledSchemes) written = writeSchemeHandler(registry, scheme, exeFile, wanted) && written;
    return written;
}

}  // namespace

std::string handlerKey(std::string_view scheme) { return "Software\\Classes\\" + std::string(scheme); }
std::string handlerIconKey(std::string_view scheme) { return handlerKey(scheme) + "\\DefaultIcon"; }
std::string handlerCommandKey(std::string_view scheme) { return handlerKey(scheme) + "\\Shell\\Open\\Command"; }

std::string autostartCommand(std::string_view exeFile, std::string_view commandLine) {
    // Only what the user chose to start the program with lasts: not the address of
    // a link, nor the hand-over of an update, nor anything after them.
    const std::vector<std::string> arguments = splitCommandLine(commandLine);
    const StartOptions options = walkCommandLine(std::span(arguments).subspan(1));
    std::string command = quoted(exeFile);
    if (options.minimize) command += " --minimize";
    if (options.configFile != StartOptions{}.configFile) command += " " + quoteArgument("--config=" + options.configFile);
    return command;
}

std::string handlerCommand(std::string_view exeFile) { return quoted(exeFile) + " \"--url=%1\""; }

bool commandStartsProgram(std::string_view command, std::string_view exeFile) {
    if (exeFile.empty()) return false;
    if (!command.empty() && command.front() == '"') {
        command.remove_prefix(1);
        return startsWithNoCase(command, exeFile) && command.size() > exeFile.size() && command[exeFile.size()] == '"';
    }
    return startsWithNoCase(command, exeFile) && (command.size() == exeFile.size() || command[exeFile.size()] == ' ');
}

IntegrationState readIntegration(Registry& registry, ConfigTree& tree) {
    const std::string exeFile = tree.value("volatile.ExeFile");
    IntegrationState state;
    const std::string name = findAutostart(registry, exeFile);
    tree.at("volatile.RegName").setValue(name);
    state.autostart = !name.empty();
    setYes(tree, "volatile.OrvaAutoStart", state.autostart);
    state.links = handlerRegistered(registry, exeFile);
    setYes(tree, "volatile.OrvaLinks", state.links);
    state.sounds = !equalsNoCase(tree.value("options.playsounds"), "no");
    return state;
}

IntegrationFailures applyIntegration(Registry& registry, ConfigTree& tree, const IntegrationState& wanted) {
    setYes(tree, "options.playsounds", wanted.sounds);
    const std::string exeFile = tree.value("volatile.ExeFile");
    IntegrationFailures failed;
    if (wanted.autostart || tree.isYes("volatile.OrvaAutoStart"))
        failed.autostart = !writeAutostart(registry, tree, wanted.autostart);
    if (wanted.links || tree.isYes("volatile.OrvaLinks"))
        failed.links = !writeHandler(registry, exeFile, wanted.links);
    if (failed.any()) {
        readIntegration(registry, tree);
    } else {
        setYes(tree, "volatile.OrvaAutoStart", wanted.autostart);
        setYes(tree, "volatile.OrvaLinks", wanted.links);
    }
    return failed;
}

}  // namespace selk
