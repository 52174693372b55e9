#include "app/update_hand_over.h"

#include "app/program_folder.h"
#include "platform/win32/wide.h"
#include "text/string_names.h"
#include "ui/dialogs/numbered_message_box.h"
#include "ui/dialogs/update_hand_over_start.h"
#include "update/hand_over_parameters.h"

namespace selk {
namespace {

using text::kUpdateSucceeded;       // "Обновление произведено успешно"
using text::kUpdateReplaceFailed;   // the old version may still be running
constexpr int kProgramCaption = 24670;

// The old program is replaced in one step: this program is copied beside it and
// the copy renamed over it, so a failure anywhere leaves the old one whole.
bool replaceProgram(const std::wstring& self, const std::wstring& old) {
    const std::wstring staged = old + L".new";
    if (CopyFileW(self.c_str(), staged.c_str(), FALSE) &&
        MoveFileExW(staged.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(staged.c_str());
    return false;
}

// The old program started this one and then closes, saving its settings: its
// file can be replaced once its process has ended. A process already gone (or
// not to be opened) is not waited for.
void waitForStarter(HANDLE starter) {
    if (starter) WaitForSingleObject(starter, kOldProgramWaitMs);
}

}  // namespace

void handleUpdateArgument(std::string_view value, std::span<const std::string> arguments, uint32_t starter) {
    // An empty value names no program to replace.
    if (value.empty()) return;
    if (isUpdateSuccess(value)) {
        messageBox(nullptr, kUpdateSucceeded, kProgramCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    HANDLE starterProcess = starter ? OpenProcess(SYNCHRONIZE, FALSE, starter) : nullptr;
    const std::wstring old = widen(value);
    const std::wstring self = programFile();
    const std::string parameters =
        handOverParameters(std::string(kUpdateOption) + std::string(kUpdateSuccess), arguments);
    for (;;) {
        waitForStarter(starterProcess);
        if (replaceProgram(self, old)) {
            startWithHandOver(old, widen(parameters), std::wstring(folderOf(old)), kUpdateSuccess);
            break;
        }
        if (messageBox(GetDesktopWindow(), kUpdateReplaceFailed, kProgramCaption, MB_RETRYCANCEL | MB_ICONERROR) != IDRETRY)
            break;
    }
    if (starterProcess) CloseHandle(starterProcess);
    ExitProcess(0);
}

}  // namespace selk
