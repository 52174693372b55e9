#pragma once
// What the key chords of the accelerator table do (WM_COMMAND with these ids):
// Alt+D and Alt+H open the File and Help menus of the menu bar, Alt+S opens the
// settings, as its menu entry does, Ctrl+M the mentions window.
#include <cstdint>

#include "irc/commands/command_code.h"

namespace selk {

inline constexpr int kAltDCommand = 12292;
inline constexpr int kAltHCommand = 12290;
inline constexpr int kAltSCommand = 5001;
inline constexpr int kCtrlMCommand = 5002;

struct AcceleratorAction {
    int openMenu = -1;       // the menu bar entry (a menu id) to open, -1 for none
    CommandCode code = 0;    // else the command to carry out, 0 for none
    int32_t number = 0;
};

AcceleratorAction acceleratorAction(int commandId);

}  // namespace selk
