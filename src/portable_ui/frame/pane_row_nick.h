#pragma once
// The nick a row of a chat pane's list box names, for its popup and double click.
#include <optional>
#include <string>
#include <string_view>

namespace selk {

// A nick list row: the nick with one leading mode prefix ('@', '%', '+', '*', '!')
// dropped.
std::string nickOfChannelRow(std::string_view row);

// A user list row ("#chan user host server nick H :0 name"): the fifth field, taken
// only when four spaces come before it and a space after it.
std::optional<std::string> nickOfUserRow(std::string_view row);

}  // namespace selk
