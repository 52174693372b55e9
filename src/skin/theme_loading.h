#pragma once
// Which skin is in use: the current archive together with the skin. branch of the
// configuration tree. Both are replaced together, and only after a new skin has
// been accepted.
#include <memory>
#include <string_view>

#include "config/config_node.h"
#include "skin/skin_archive.h"
#include "text/string_names.h"

namespace selk {

inline constexpr std::string_view kBuiltinThemeName = "builtin";
using text::kCorruptSkinText;   // "поврежденный skin файл"
using text::kErrorCaption;      // "Ошибка"

// The archive the skin bitmaps are read from; nullptr before start-up and after
// freeCurrentSkinArchive.
SkinArchive* currentSkinArchive();
// Makes archive current and destroys the one it replaces.
void setCurrentSkinArchive(std::unique_ptr<SkinArchive> archive);
// At exit, after the skin resources are gone.
void freeCurrentSkinArchive();

// Opens the skin a theme setting names: the built-in archive (named "builtin")
// for "builtin" in any letter case, otherwise the file or folder at that path.
std::unique_ptr<SkinArchive> openTheme(std::string_view theme);

enum class StartupSkin {
    selected,   // the skin options.theme names was accepted
    builtin,    // it was rejected; options.theme is now "builtin" and that skin is used
    unusable,   // not even the built-in skin has a layout.cfg: the program must end (-1)
};

// Chooses and opens the skin at start-up from options.theme, makes it the current
// archive and copies its description under skin. A rejected skin falls back to
// the built-in one without a message; when even that has no description, message
// 16457 / 16456 is shown and the caller ends the program with exit code -1.
StartupSkin loadStartupSkin(ConfigTree& tree);

enum class ThemeChange {
    unchanged,   // options.theme names the current skin: nothing to do
    switched,    // the new skin is current and its description is under skin.
    rejected,    // message 16457 / 16456 shown; the old skin stays in use
};

// The portable first half of switching skins while the program runs: takes a
// changed options.theme into the current archive and the skin. branch. When it
// reports switched, the window side rebuilds the drawing resources and redraws.
ThemeChange changeTheme(ConfigTree& tree);

}  // namespace selk
