#pragma once
// The $ sequences of a command line, expanded left to right:
//
//   $$       a single $
//   $c $C    the window's name (empty for the status window)
//   $p $P    the parameter text; nothing when there is none
//   $0       the parameter text's first word, after which the parameter text goes
//            on after that word's space (none when it had no space); with no
//            parameter text, a single space
//   $ + any other byte stays as written
//
// So "$0 $0 $p" over "a b c d" gives "a b c d" as a, b and "c d".
#include <optional>
#include <string>
#include <string_view>

namespace selk {

inline constexpr size_t kExpandedLineLimit = 2047;

// The expanded line, cut to 2047 bytes. $0 consumes from parameters.
std::string expandLine(std::string_view line, std::string_view windowName,
                       std::optional<std::string_view>& parameters);

// The text with every $ doubled, so that expansion gives it back unchanged.
std::string quoteDollars(std::string_view text);

}  // namespace selk
