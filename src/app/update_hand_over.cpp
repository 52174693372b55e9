#include "app/update_hand_over.h"

#include <windows.h>
#include <shellapi.h>

#include "app/program_folder.h"
#include "platform/win32/wide.h"
#include "ui/dialogs/numbered_message_box.h"
#include "update/hand_over_parameters.h"

namespace selk {
namespace {

constexpr int kSucceeded = 16676;      // "Обновление произведено успешно"
constexpr int kReplaceFailed = 16677;  // the old version may still be running
constexpr int kProgramCaption = 24670;

// The old program needs a moment to end after it started this one: the first ten
// failures are retried without a word, about 2.2 seconds in all.
constexpr DWORD kRetryDelayMs = 222;
constexpr int kSilentAttempts = 10;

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

void startReplaced(const std::wstring& program, const std::string& parameters) {
    const std::wstring wideParameters = widen(parameters);
    const std::wstring folder(folderOf(program));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = program.c_str();
    info.lpParameters = wideParameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

}  // namespace

void handleUpdateArgument(std::string_view value, std::span<const std::string> arguments) {
    // An empty value names no program to replace.
    if (value.empty()) return;
    if (isUpdateSuccess(value)) {
        messageBox(nullptr, kSucceeded, kProgramCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::wstring old = widen(value);
    const std::wstring self = programFile();
    const std::string parameters =
        handOverParameters(std::string(kUpdateOption) + std::string(kUpdateSuccess), arguments);
    for (int attempt = 1;; ++attempt) {
        Sleep(kRetryDelayMs);
        if (replaceProgram(self, old)) {
            startReplaced(old, parameters);
            break;
        }
        if (attempt > kSilentAttempts &&
            messageBox(GetDesktopWindow(), kReplaceFailed, kProgramCaption, MB_RETRYCANCEL | MB_ICONERROR) != IDRETRY)
            break;
    }
    ExitProcess(0);
}

}  // namespace selk
