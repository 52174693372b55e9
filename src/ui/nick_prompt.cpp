#include "ui/nick_prompt.h"

#include "platform/prompts.h"
#include "ui/model/prompt_form.h"
#include "ui/prompt_form_dialog.h"

namespace selk {

bool askNickPrompt(HWND owner) { return runPromptForm(owner, kNickDialog) == kAnswerOk; }

}  // namespace selk
