#include "skin/skin_description.h"

#include <algorithm>
#include <string>

#include "config/config_text.h"

namespace selk {

bool readSkinDescription(const SkinArchive& archive, ConfigTree& description) {
    const ArchiveEntry* entry = archive.find(kSkinDescriptionFile);
    if (!entry) return false;
    readConfigText(entry->text(), description);
    return true;
}

bool acceptSkin(const SkinArchive& archive, ConfigTree& description) {
    const ArchiveEntry* entry = archive.find(kSkinDescriptionFile);
    if (!entry) return false;
    const auto bytes = entry->bytes();
    if (std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }))
        return false;
    readConfigText(entry->text(), description);
    const ConfigNode* format = description.find("info.format");
    return format && format->intValue() == kSkinFormat;
}

void copyDescription(ConfigTree& tree, const ConfigTree& description) {
    for (const auto& node : description.root().children()) {
        if (node->name().empty()) continue;
        tree.at("skin." + node->name()).copyFrom(*node);
    }
}

bool skinFlag(const ConfigTree& tree, std::string_view key) { return tree.value(key) == "yes"; }

int commandIcon(const ConfigTree& tree, std::string_view letters) {
    const ConfigNode* commands = tree.find("skin.icons.commands");
    if (!commands) return -1;
    const ConfigNode* fallback = nullptr;
    for (const auto& child : commands->children()) {
        if (equalsNoCase(child->name(), letters)) return child->intValue();
        if (!fallback && equalsNoCase(child->name(), "default")) fallback = child.get();
    }
    return fallback ? fallback->intValue() : -1;
}

int commandIcon(uint32_t code) {
    const char letters[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                             static_cast<char>(code >> 8), static_cast<char>(code)};
    return commandIcon(config(), std::string_view(letters, 4));
}

}  // namespace selk
