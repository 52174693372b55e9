#pragma once
// The away, nick, join, kick and change-server prompts: one dialog procedure over
// the form of each (ui/model/prompt_form.h), exchanging its fields with the keys.
#include <windows.h>

namespace selk {

// Runs the prompt with that template number modally over owner: kAnswerOk after
// its fields were stored, kAnswerCancel when cancelled (nothing stored) or when
// the number names no such prompt.
int runPromptForm(HWND owner, int dialog);

}  // namespace selk
