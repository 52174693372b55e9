// A stand-in for a downloaded update in the Win32 tests: signed at test time and
// started by the update dialog, it writes the command line it was given and the
// folder it was started in to the file named by SELK_STAND_IN_RECORD, and ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t record[MAX_PATH * 2];
    if (!GetEnvironmentVariableW(L"SELK_STAND_IN_RECORD", record, MAX_PATH * 2)) return 1;
    wchar_t folder[MAX_PATH * 2];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH * 2, folder);
    std::wstring text = GetCommandLineW();
    text += L'\n';
    text.append(folder, n);
    HANDLE file = CreateFileW(record, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return 0;
}
