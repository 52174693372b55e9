/*
 * Unpacks a command code byte by byte from the top, as a value or through one shared buffer that
 * each call refills.
 */
#include "irc/commands/command_code.h"

namespace selk {

std::array<char, 5> codeLetters(CommandCode code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code), '\0'};
}

const char* unpackCode(CommandCode code) {
    static std::array<char, 5> shared;
    shared = codeLetters(code);
    return shared.data();
}

}  // namespace selk
