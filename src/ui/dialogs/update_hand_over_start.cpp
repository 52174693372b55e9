#include "ui/dialogs/update_hand_over_start.h"

#include <windows.h>
#include <shellapi.h>

#include <iterator>

#include "platform/win32/wide.h"
#include "update/hand_over_parameters.h"

namespace selk {
namespace {

const std::wstring& proofVariable() {
    static const std::wstring name = widen(kHandOverProofVariable);
    return name;
}

}  // namespace

std::string takeHandOverProof() {
    wchar_t value[1024];
    const DWORD n = GetEnvironmentVariableW(proofVariable().c_str(), value, static_cast<DWORD>(std::size(value)));
    if (n == 0) return {};
    SetEnvironmentVariableW(proofVariable().c_str(), nullptr);
    // A proof longer than the buffer names no path this program could take.
    return n < std::size(value) ? narrow(std::wstring_view(value, n)) : std::string();
}

bool startWithHandOver(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder,
                       std::string_view value) {
    const std::wstring proof = widen(handOverProof(GetCurrentProcessId(), value));
    SetEnvironmentVariableW(proofVariable().c_str(), proof.c_str());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Without asynchrony the process exists, with its copy of the environment, when
    // the call returns.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool started = ShellExecuteExW(&info) != FALSE;
    SetEnvironmentVariableW(proofVariable().c_str(), nullptr);
    return started;
}

}  // namespace selk
