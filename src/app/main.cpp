// Entry point of Selk.exe. Start-up and teardown live in app/startup.cpp.
#include <windows.h>

#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return selk::runProgram(instance, showCommand);
}
