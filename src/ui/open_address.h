#pragma once
// Hands a web or mail address to the shell's default action. Anything that is not
// an http, https or mailto address is refused: the texts come from servers, peers
// and settings, and must never start a program or open a file.
#include <windows.h>

#include <string>
#include <string_view>

namespace selk {

// True when the address was handed to the shell.
bool openAddress(HWND owner, std::string_view address, int showCommand);

// The address as the shell is given it: a double quote, which would end the
// quoted argument of the handler's command line and let the rest of the address
// become arguments of their own, is written %22, as a browser writes it.
std::string shellSafeAddress(std::string_view address);

// http://, https:// or mailto: at the start, in any letter case.
bool isOpenableAddress(std::string_view address);

}  // namespace selk
