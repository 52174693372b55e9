#pragma once
// Server passwords in the configuration file: "server.N.pwd", the SASL password
// "server.N.sasl.pass" and the client certificate file's "server.N.cert.pass" alike.
//
// In the tree, in the server editor and on the wire a password is plain text. In the
// file each non-empty "server.N.pwd" is written as
//
//     server.0.pwd = 'protected:AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA...';
//
// that is the text "protected:" followed by the base64 (RFC 4648, with padding) of
// the blob the per-user data-protection service made of the password's UTF-8 bytes.
// A value read from the file is taken as protected only when it has that prefix,
// the rest is canonical base64 and the service accepts the blob as this user's;
// anything else is a plain password, kept as it is and protected at the next save.
#include <optional>
#include <string>
#include <string_view>

#include "config/config_node.h"
#include "platform/data_protection.h"

namespace selk {

inline constexpr std::string_view kProtectedPrefix = "protected:";

// The protected text form; nullopt when the service refused.
std::optional<std::string> protectPassword(std::string_view plain, DataProtection& service);
// The plain password of a value read from the file (a plain value comes back unchanged).
std::string unprotectPassword(std::string_view stored, DataProtection& service);

// After reading the file: every server password back to plain text.
void unprotectServerPasswords(ConfigTree& tree, DataProtection& service);
// In the copy about to be written: every server password in protected form. A
// password the service cannot protect is left out of the copy rather than written
// in the clear (the running program keeps it); returns how many were left out.
int protectServerPasswords(ConfigTree& copy, DataProtection& service);

// Hooks the two walks above into the loading and saving of the configuration. The
// service must live as long as the program may load or save.
void installPasswordProtection(DataProtection& service);

}  // namespace selk
