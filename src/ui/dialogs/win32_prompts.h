#pragma once
// The prompts the commands ask, as the program's modal dialogs over the main
// window.
#include <windows.h>

#include "platform/prompts.h"
#include "ui/dialogs/settings/settings_dialog.h"

namespace selk {

class Win32Prompts final : public Prompts {
public:
    explicit Win32Prompts(HWND owner = nullptr) : owner_(owner) {}
    // The window the dialogs are modal to (the main window once it exists).
    void setOwner(HWND owner) { owner_ = owner; }
    // What the settings dialog (8210) needs of the running program.
    void setSettingsHooks(SettingsHooks hooks) { settings_ = std::move(hooks); }

    int run(int dialog, int32_t parameter = 0) override;
    int editChannelModes(ChannelModeBlock& block) override;

private:
    HWND owner_;
    SettingsHooks settings_;
};

}  // namespace selk
