#include "beside_program.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace selk::test {

std::string besideProgram(const wchar_t* file) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring wide(path);
    wide.resize(wide.find_last_of(L'\\') + 1);
    return narrow(wide + file);
}

}  // namespace selk::test
