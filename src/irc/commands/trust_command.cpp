/*
 * Validates a fingerprint, stores it for the server numbered in volatile.server and returns the
 * line to show.
 */
#include "irc/commands/trust_command.h"

#include "irc/server_list.h"
#include "platform/certificate_verdict.h"

namespace selk {

std::string trustFingerprint(ConfigTree& tree, std::string_view fingerprint) {
    const std::string normalized = normalizedFingerprint(fingerprint);
    // Returning before the write leaves the stored fingerprint unchanged on bad input.
    if (normalized.empty()) return "!!! отпечаток должен состоять из 64 шестнадцатеричных цифр (SHA-256)";
    const int server = tree.at("volatile.server").intValue();
    tree.at(serverKey(server, "fingerprint")).setValue(normalized);
    return "*** сервер " + tree.value(serverKey(server, "addr")) + " доверяет сертификату " + normalized;
}

}  // namespace selk
