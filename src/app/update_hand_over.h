#pragma once
// The hand-over between two copies of the program, taken by start-up from the
// first argument "--update=VALUE" when the copy that started this one proves it
// (see handOverProof):
//   --update=success   the replaced program: shows that the update succeeded, and
//                      start-up goes on
//   --update=<path>    the downloaded program: waits for the old program to end,
//                      replaces the program at path with itself, starts it with
//                      --update=success and the other arguments, and ends the
//                      process; it never returns
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace selk {

// How long the downloaded program waits for the old one to end before it asks.
inline constexpr DWORD kOldProgramWaitMs = 30000;

// arguments: the command line's arguments after the program's name; starter: the
// process id of the copy that started this one.
void handleUpdateArgument(std::string_view value, std::span<const std::string> arguments, uint32_t starter);

}  // namespace selk
