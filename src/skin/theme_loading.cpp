#include "skin/theme_loading.h"

#include "platform/platform.h"
#include "platform/resources.h"
#include "skin/skin_description.h"
#include "text/string_table.h"

namespace selk {
namespace {

constexpr unsigned kOkButton = 0;   // MB_OK

std::unique_ptr<SkinArchive>& current() {
    static std::unique_ptr<SkinArchive> archive;
    return archive;
}

// The sources hand back an empty archive when they cannot read; so does this.
std::unique_ptr<SkinArchive> orEmpty(std::unique_ptr<SkinArchive> archive) {
    return archive ? std::move(archive) : std::make_unique<SkinArchive>();
}

std::unique_ptr<SkinArchive> openBuiltin() {
    auto archive = orEmpty(SkinArchive::openResource(kBuiltinSkinResource));
    archive->setName(kBuiltinThemeName);
    return archive;
}

void showCorruptSkin() {
    platform().messageBoxes->show(loadString(kCorruptSkinText), loadString(kErrorCaption),
                                  kOkButton);
}

void resetDefaultIcon(ConfigTree& tree) { tree.at("skin.icons.commands.default").setInt(-1); }

}  // namespace

SkinArchive* currentSkinArchive() { return current().get(); }

void setCurrentSkinArchive(std::unique_ptr<SkinArchive> archive) {
    current() = std::move(archive);
}

void freeCurrentSkinArchive() { current().reset(); }

std::unique_ptr<SkinArchive> openTheme(std::string_view theme) {
    if (equalsNoCase(theme, kBuiltinThemeName)) return openBuiltin();
    return orEmpty(SkinArchive::openPath(theme));
}

StartupSkin loadStartupSkin(ConfigTree& tree) {
    setCurrentSkinArchive(openTheme(tree.value("options.theme")));
    resetDefaultIcon(tree);
    ConfigTree description;
    StartupSkin outcome = StartupSkin::selected;
    if (!acceptSkin(*currentSkinArchive(), description)) {
        // No message at start-up: the built-in skin is taken silently and the
        // setting is saved so at exit.
        outcome = StartupSkin::builtin;
        tree.at("options.theme").setValue(kBuiltinThemeName);
        setCurrentSkinArchive(openBuiltin());
        resetDefaultIcon(tree);
        description.clear();
        if (!readSkinDescription(*currentSkinArchive(), description)) {
            showCorruptSkin();
            return StartupSkin::unusable;
        }
    }
    copyDescription(tree, description);
    return outcome;
}

ThemeChange changeTheme(ConfigTree& tree) {
    const std::string& theme = tree.value("options.theme");
    if (SkinArchive* old = currentSkinArchive(); old && equalsNoCase(old->name(), theme))
        return ThemeChange::unchanged;
    auto archive = openTheme(theme);
    ConfigTree description;
    if (!acceptSkin(*archive, description)) {
        showCorruptSkin();
        return ThemeChange::rejected;
    }
    tree.removeTop("skin");
    resetDefaultIcon(tree);
    copyDescription(tree, description);
    setCurrentSkinArchive(std::move(archive));
    return ThemeChange::switched;
}

}  // namespace selk
