#pragma once
// The hand-over between two copies of the program, taken by start-up from the
// argument "--update=VALUE" as soon as the command line names it.
//   --update=success   the replaced program: shows that the update succeeded, and
//                      start-up goes on
//   --update=<path>    the downloaded program: replaces the program at path with
//                      itself, starts it with --update=success and the other
//                      arguments, and ends the process; it never returns
#include <span>
#include <string>
#include <string_view>

namespace selk {

// arguments: the command line's arguments after the program's name.
void handleUpdateArgument(std::string_view value, std::span<const std::string> arguments);

}  // namespace selk
