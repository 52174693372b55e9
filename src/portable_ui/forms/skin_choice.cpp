/*
 * Builds the list of skins to choose from, finds the configured one, reads a skin's own texts and
 * decides which of its addresses may be opened. skinChoices and selectedSkin match file names by
 * the same comparison without letter case, so a theme that the first has kept is found by the
 * second. Descriptions are read separately by readSkinInfo, with infoRead recording whether one
 * was found.
 */
#include "portable_ui/forms/skin_choice.h"

#include "config/config_node.h"
#include "config/config_text.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

// The length is compared first because the subtraction is unsigned and would wrap around for a
// text shorter than the tail.
bool endsWithNoCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

// Bytes are taken as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as
// control characters.
bool hasControlOrSpace(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x21 || c == 0x7F) return true;
    return false;
}

SkinChoice choice(std::string fileName, std::string shown) {
    SkinChoice entry;
    entry.fileName = std::move(fileName);
    entry.shown = std::move(shown);
    return entry;
}

}  // namespace

std::vector<SkinChoice> skinChoices(const std::vector<FolderEntry>& programFolder, std::string_view builtinText,
                                    std::string_view theme) {
    std::vector<SkinChoice> choices;
    choices.push_back(choice(std::string(kBuiltinTheme), std::string(builtinText)));
    for (const FolderEntry& entry : programFolder) {
        // The length test leaves out a file named just ".osk", which would have no text to show;
        // "dark.osk" is shown as "dark".
        if (entry.folder || entry.name.size() <= 4 || !endsWithNoCase(entry.name, ".osk")) continue;
        choices.push_back(choice(entry.name, entry.name.substr(0, entry.name.size() - 4)));
    }
    bool named = false;
    // The built-in entry takes part in the search, so a theme of "builtin" does not add a second
    // one.
    for (const SkinChoice& entry : choices) named = named || equalsNoCase(entry.fileName, theme);
    if (!named && !theme.empty()) {
        std::string shown(theme);
        if (endsWithNoCase(shown, ".osk") && shown.size() > 4) shown.resize(shown.size() - 4);
        choices.push_back(choice(std::string(theme), shown));
    }
    return choices;
}

// Falls back to entry 0, which is the built-in skin in a list made by skinChoices; an empty theme
// ends there too.
size_t selectedSkin(const std::vector<SkinChoice>& choices, std::string_view theme) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (equalsNoCase(choices[i].fileName, theme)) return i;
    return 0;
}

void readSkinInfo(SkinChoice& choice, std::string_view layoutText) {
    ConfigTree layout;
    readConfigText(layoutText, layout);
    choice.description = layout.value("info.ru.desc");
    if (choice.description.empty()) choice.description = layout.value("info.en.desc");
    choice.author = layout.value("info.author");
    choice.email = layout.value("info.email");
    choice.web = layout.value("info.web");
    // A skin without a description is read again next time, as the page always did.
    choice.infoRead = !choice.description.empty();
}

bool isOpenableWebAddress(std::string_view address) {
    if (hasControlOrSpace(address)) return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

bool isPlainMailAddress(std::string_view address) {
    if (address.empty() || hasControlOrSpace(address)) return false;
    const size_t at = address.find('@');
    // The '@' needs text on both sides and may occur once: "a@b" passes, while "@b", "a@" and
    // "a@b@c" do not.
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    // '%' is refused with the separators because a mailto link reads %26 as '&', which would bring
    // them back in encoded form.
    for (char c : address)
        if (c == '?' || c == '&' || c == '%' || c == ',' || c == ';' || c == '#' || c == '"' || c == '<' ||
            c == '>' || c == '\\')
            return false;
    return true;
}

}  // namespace selk
