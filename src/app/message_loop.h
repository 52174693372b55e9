#pragma once

namespace selk {

// The program's one message loop. Each message is offered first to the line pump
// (line_pump.h), then to the main window's accelerator table for its own target
// window; returns the quit message's exit code.
int runMessageLoop();

}  // namespace selk
