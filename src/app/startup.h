#pragma once
#include <windows.h>

namespace selk {

// The whole life of the program: start-up, the message loop and teardown.
// Returns the exit code.
int runProgram(HINSTANCE instance, const wchar_t* commandLine, int showCommand);

}  // namespace selk
