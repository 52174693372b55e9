#include "ui/dialogs/win32_prompts.h"

#include "ui/dialogs/about_box.h"
#include "ui/dialogs/channel_modes_dialog.h"
#include "ui/dialogs/favourites_dialog.h"
#include "ui/dialogs/prompt_form_dialog.h"
#include "ui/dialogs/update_dialog.h"

namespace selk {

int Win32Prompts::run(int dialog, int32_t parameter) {
    switch (dialog) {
    case kAboutDialog:
        return runAboutBox(owner_);
    case kFavouritesDialog:
        return runFavouritesDialog(owner_);
    case kSettingsDialog:
        return runSettingsDialog(owner_, parameter, settings_);
    case kUpdateDialog:
        return runUpdateDialog(owner_);
    default:
        // The channel-mode dialog needs its block and comes through editChannelModes;
        // numbers that name no prompt form answer as cancelled.
        return runPromptForm(owner_, dialog);
    }
}

int Win32Prompts::editChannelModes(ChannelModeBlock& block) { return runChannelModeDialog(owner_, block); }

}  // namespace selk
