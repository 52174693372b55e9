#include "ui/dialogs/update_download.h"

#include <windows.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "config/command_line.h"
#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "ui/dialogs/update_hand_over_start.h"
#include "ui/dialogs/update_signature.h"
#include "ui/dialogs/update_version_check.h"
#include "update/hand_over_parameters.h"
#include "update/update_server.h"

namespace selk {
namespace {

std::wstring temporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    return n > 0 && n <= MAX_PATH ? std::wstring(folder, n) : std::wstring();
}

// Written whole and closed, or deleted.
bool writeWhole(const std::wstring& path, std::string_view body) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool whole = true;
    while (whole && !body.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(body.size(), 1 << 20));
        DWORD written = 0;
        whole = WriteFile(file, body.data(), chunk, &written, nullptr) && written == chunk;
        body.remove_prefix(written);
    }
    whole = CloseHandle(file) && whole;
    if (!whole) DeleteFileW(path.c_str());
    return whole;
}

// --update=<this program> and this program's arguments after its name, as start-up
// recorded them.
std::wstring parametersForTheNextProgram(std::string_view program) {
    std::vector<std::string> arguments = splitCommandLine(config().value("volatile.CommandLine"));
    std::span<const std::string> rest(arguments);
    if (!rest.empty()) rest = rest.subspan(1);
    return widen(handOverParameters(updateOptionFor(program), rest));
}

}  // namespace

DownloadOutcome startDownloadedProgram(std::string_view body, std::string_view pin) {
    // The program the download is to replace; without it the download would run
    // as a program of its own in the temporary folder.
    const std::string program = config().value("volatile.ExeFile");
    const std::wstring folder = temporaryFolder();
    if (program.empty() || folder.empty()) return DownloadOutcome::notSaved;
    const std::wstring path = widen(downloadFilePath(narrow(folder)));
    if (!writeWhole(path, body)) return DownloadOutcome::notSaved;

    // Held open, shared for reading only, from the check until it has started: no
    // one can change the file in between.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(path.c_str());
        return DownloadOutcome::notSaved;
    }
    if (checkPublisher(path, file, pin) != PublisherCheck::ours || !isNewerOfThisProgram(path)) {
        CloseHandle(file);
        DeleteFileW(path.c_str());
        return DownloadOutcome::refused;
    }
    // The next program is told, where no link can tell it, that the hand-over to the
    // program's own file is meant.
    const bool started = startWithHandOver(path, parametersForTheNextProgram(program), folder, program);
    CloseHandle(file);
    if (started) return DownloadOutcome::started;
    DeleteFileW(path.c_str());
    return DownloadOutcome::notSaved;
}

}  // namespace selk
