#include "app/startup.h"

namespace selk {

int runProgram(HINSTANCE instance, const wchar_t* commandLine, int showCommand) {
    // Filled in by the start-up work; for now the program only proves it links.
    MessageBoxW(nullptr, L"Selk IRC", L"Selk IRC", MB_OK);
    return 0;
}

}  // namespace selk
