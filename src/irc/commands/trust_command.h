#pragma once
// "!TRUST <fingerprint>": the server connected to last trusts the certificate with
// that SHA-256 fingerprint (server.N.fingerprint), and only it, from now on. The
// refusal of a certificate shows the command with the certificate's fingerprint.
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

// Stores the fingerprint; the status window's report.
std::string trustFingerprint(ConfigTree& tree, std::string_view fingerprint);

}  // namespace selk
