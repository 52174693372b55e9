#include "config/config_store.h"

#include <array>
#include <climits>
#include <cstdint>

#include "config/config_file.h"
#include "config/config_text.h"
#include "platform/platform.h"

namespace selk {
namespace {

// The subtrees of the defaults a configuration file is read on top of, and the
// ones pruned against the defaults when saving.
constexpr std::array<std::string_view, 5> kSettingBranches = {"aliases", "event", "irc", "logging", "options"};

// options.charset is written whatever its value: files written before its default
// became "auto" hold none when the user kept the old default, and keep that one.
constexpr std::string_view kCharsetKey = "options.charset";
constexpr std::string_view kCharsetOfOlderFiles = "1251";

int clampToInt(int64_t v) {
    return static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

}  // namespace

ConfigSecretHooks& configSecretHooks() {
    static ConfigSecretHooks hooks;
    return hooks;
}

void readBuiltinDefaults(ConfigTree& tree) {
    auto data = platform().resources->rcdata(kDefaultsResource);
    readConfigText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), tree);
}

ConfigLoadResult loadConfiguration(ConfigTree& tree, std::string_view fileName,
                                   std::string_view exeFile, std::string_view commandLine) {
    ConfigLoadResult result;
    tree.clear();
    readBuiltinDefaults(tree);

    if (!tree.isYes("volatile.volatile")) {
        ConfigTree fromFile;
        for (std::string_view branch : kSettingBranches)
            if (const ConfigNode* defaults = tree.find(branch)) fromFile.at(branch).copyFrom(*defaults);
        fromFile.at(kCharsetKey).setValue(kCharsetOfOlderFiles);
        if (readConfigFile(fileName, fromFile)) {
            if (configSecretHooks().reveal) configSecretHooks().reveal(fromFile);
            if (const ConfigNode* run = tree.find("volatile")) fromFile.at("volatile").copyFrom(*run);
            tree.assign(fromFile);
            result.fileRead = true;
        }
    }

    if (const ConfigNode* interval = tree.find("options.ping.interval"))
        result.pingIntervalMs = clampToInt(int64_t(interval->intValue()) * 1000);
    if (const ConfigNode* maximum = tree.find("options.ping.maxcount"))
        result.pingMaximum = maximum->intValue();

    tree.at("volatile.ExeFile").setValue(exeFile);
    tree.at("volatile.CommandLine").setValue(commandLine);
    return result;
}

void pruneDefaults(ConfigNode& nodes, const ConfigNode& defaults) {
    for (const auto& node : nodes.children()) {
        const ConfigNode* counterpart = defaults.findChild(node->name());
        if (!counterpart) continue;
        // Only the value goes, not the node, since children may still differ; the writer skips
        // nodes whose value is empty.
        if (node->value() == counterpart->value()) node->clearValue();
        pruneDefaults(*node, *counterpart);
    }
}

bool saveConfiguration(const ConfigTree& tree, std::string_view fileName) {
    if (tree.isYes("volatile.volatile")) return true;
    ConfigTree copy;
    copy.assign(tree);
    copy.removeTop("volatile");
    copy.removeTop("skin");
    {
        ConfigTree defaults;
        readBuiltinDefaults(defaults);
        for (std::string_view branch : kSettingBranches) {
            ConfigNode* nodes = copy.find(branch);
            const ConfigNode* standard = defaults.find(branch);
            if (nodes && standard) pruneDefaults(*nodes, *standard);
        }
    }
    if (const ConfigNode* charset = tree.find(kCharsetKey); charset && !charset->value().empty())
        copy.at(kCharsetKey).setValue(charset->value());
    if (configSecretHooks().protect) configSecretHooks().protect(copy);
    return writeConfigFile(copy, fileName);
}

}  // namespace selk
