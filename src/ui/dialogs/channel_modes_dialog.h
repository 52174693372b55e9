#pragma once
// The channel-mode dialog (8215): edits the block the command filled, in place.
#include <windows.h>

#include "platform/prompts.h"

namespace selk {

// kAnswerOk after the flags, the topic and the key went into the block;
// kAnswerCancel with the block untouched.
int runChannelModeDialog(HWND owner, ChannelModeBlock& block);

}  // namespace selk
