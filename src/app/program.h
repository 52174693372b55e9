#pragma once
// Process-wide state that start-up records and the rest of the shell reads.
#include <windows.h>

#include <string>

namespace selk {

struct Program {
    HINSTANCE instance = nullptr;
    std::string exeFile;       // full path of Selk.exe, UTF-8
    std::string commandLine;   // the raw command line, UTF-8
    // Resolved against the program's folder, so a later change of the current
    // directory (a file dialog, say) cannot make the save land elsewhere.
    std::string configFile;
    std::string startAddress;     // --url=, for the server list
    std::string updateArgument;   // --update=, for the update hand-over
    bool handOverRefused = false; // an --update= no copy of the program proved
    int pingIntervalMs = 120000;
    int pingMaximum = 3;
};

Program& program();

}  // namespace selk
