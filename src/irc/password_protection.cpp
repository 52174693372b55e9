#include "irc/password_protection.h"

#include "config/config_store.h"
#include "irc/base64.h"

namespace selk {
namespace {

template <typename Visit>
void forEachPassword(ConfigTree& tree, Visit visit) {
    ConfigNode* servers = tree.find("server");
    if (!servers) return;
    // The server password, the SASL password and the client certificate file's.
    for (const auto& entry : servers->children())
        for (std::string_view key : {".pwd", ".sasl.pass", ".cert.pass"})
            if (ConfigNode* pwd = entry->find(key); pwd && !pwd->value().empty()) visit(*pwd);
}

}  // namespace

std::optional<std::string> protectPassword(std::string_view plain, DataProtection& service) {
    std::optional<std::string> blob = service.protect(plain);
    if (!blob) return std::nullopt;
    return std::string(kProtectedPrefix) + encodeBase64(*blob);
}

std::string unprotectPassword(std::string_view stored, DataProtection& service) {
    if (stored.substr(0, kProtectedPrefix.size()) != kProtectedPrefix) return std::string(stored);
    std::optional<std::string> blob = decodeBase64(stored.substr(kProtectedPrefix.size()));
    if (!blob) return std::string(stored);
    std::optional<std::string> plain = service.unprotect(*blob);
    return plain ? *plain : std::string(stored);
}

void unprotectServerPasswords(ConfigTree& tree, DataProtection& service) {
    forEachPassword(tree, [&](ConfigNode& pwd) { pwd.setValue(unprotectPassword(pwd.value(), service)); });
}

int protectServerPasswords(ConfigTree& copy, DataProtection& service) {
    int leftOut = 0;
    forEachPassword(copy, [&](ConfigNode& pwd) {
        if (std::optional<std::string> text = protectPassword(pwd.value(), service)) {
            pwd.setValue(*text);
        } else {
            pwd.clearValue();   // the writer skips empty values
            ++leftOut;
        }
    });
    return leftOut;
}

void installPasswordProtection(DataProtection& service) {
    ConfigSecretHooks& hooks = configSecretHooks();
    hooks.reveal = [&service](ConfigTree& tree) { unprotectServerPasswords(tree, service); };
    hooks.protect = [&service](ConfigTree& copy) { protectServerPasswords(copy, service); };
}

}  // namespace selk
