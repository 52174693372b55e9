#pragma once
// The prompts the commands ask, as the program's modal dialogs over the main
// window. The settings dialog (8210) is not among them yet: it answers as cancelled.
#include <windows.h>

#include "platform/prompts.h"

namespace selk {

class Win32Prompts final : public Prompts {
public:
    explicit Win32Prompts(HWND owner = nullptr) : owner_(owner) {}
    // The window the dialogs are modal to (the main window once it exists).
    void setOwner(HWND owner) { owner_ = owner; }

    int run(int dialog, int32_t parameter = 0) override;
    int editChannelModes(ChannelModeBlock& block) override;

private:
    HWND owner_;
};

}  // namespace selk
