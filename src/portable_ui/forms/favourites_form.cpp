#include "portable_ui/forms/favourites_form.h"

#include "portable_ui/forms/prompt_text.h"

namespace selk {

std::vector<std::string> favouritesAtOpening(const ConfigTree& tree) {
    std::vector<std::string> entries;
    const ConfigNode* channels = tree.find("irc.channel");
    if (!channels) return entries;
    for (size_t i = channels->count(); i-- > 0;)
        if (!channels->item(i).value().empty()) entries.push_back(channels->item(i).value());
    return entries;
}

void storeFavourites(ConfigTree& tree, const std::vector<std::string>& entries, bool joinOnConnect) {
    tree.at("options.joinonconnect").setValue(joinOnConnect ? "yes" : "no");
    tree.at("irc").removeChild("channel");
    ConfigNode& channels = tree.at("irc.channel");
    int number = 0;
    for (const std::string& entry : entries) {
        const std::string text = cutUtf8(entry, kFavouriteBytes);
        if (text.empty()) continue;
        channels.at("." + std::to_string(number++)).setValue(text);
    }
}

}  // namespace selk
