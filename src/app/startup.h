#pragma once
#include <windows.h>

namespace selk {

// The whole life of the program: start-up, the message loop and teardown.
// Returns the quit message's exit code, or 0 when the main window cannot be created.
int runProgram(HINSTANCE instance, int showCommand);

}  // namespace selk
