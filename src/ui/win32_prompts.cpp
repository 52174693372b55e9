#include "ui/win32_prompts.h"

#include "ui/prompt_form_dialog.h"

namespace selk {

int Win32Prompts::run(int dialog, int32_t) {
    // The channel-mode dialog needs its block: it is asked through editChannelModes.
    return runPromptForm(owner_, dialog);
}

int Win32Prompts::editChannelModes(ChannelModeBlock&) { return kAnswerCancel; }

}  // namespace selk
