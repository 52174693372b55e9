#include "ui/dialogs/nick_prompt.h"

#include "platform/prompts.h"
#include "portable_ui/forms/prompt_form.h"
#include "ui/dialogs/prompt_form_dialog.h"

namespace selk {

bool askNickPrompt(HWND owner) { return runPromptForm(owner, kNickDialog) == kAnswerOk; }

}  // namespace selk
