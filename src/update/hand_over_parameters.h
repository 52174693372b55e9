#pragma once
// The command lines of the hand-over from one copy of the program to the next:
//   the old program starts the download with   --update=<its own path> <its arguments>
//   the download starts the replaced program with   --update=success <its arguments>
// so the arguments the user started the program with reach the replaced program.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace selk {

inline constexpr std::string_view kUpdateOption = "--update=";
inline constexpr std::string_view kUpdateSuccess = "success";

// True for the value "success" in any letter case: the hand-over is done.
bool isUpdateSuccess(std::string_view value);

// first, then for every argument a space and the argument, quoted as a command
// line needs it; an earlier "--update=" argument gives only its space, so it is
// not passed on.
std::string handOverParameters(std::string_view first, std::span<const std::string> arguments);

// "--update=<path>", quoted when the path needs it.
std::string updateOptionFor(std::string_view oldProgram);

// The hand-over is taken only from the copy of the program that starts the next
// one: it leaves in the environment the next one inherits (and no link or other
// starter can set) which "--update=" value it gives and its own process id,
// "<id>|<value>". The next program takes the proof out of its environment at once.
inline constexpr std::string_view kHandOverProofVariable = "SELK_HAND_OVER";
std::string handOverProof(uint32_t processId, std::string_view value);
// The starter's process id when the proof names exactly this value; none otherwise.
std::optional<uint32_t> provenHandOver(std::string_view proof, std::string_view value);

}  // namespace selk
