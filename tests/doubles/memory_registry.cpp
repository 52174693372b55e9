/*
 * Keeps the registry as one map of flat strings, with no tree of nodes. Lookups first turn root
 * and key into a single lower-case string through path(), so a subtree is simply the entries that
 * share a prefix. The overriding writers leave a key alone when refused() matches it, while put()
 * does not ask, so a test can fill a branch that it also denies.
 */
#include "doubles/memory_registry.h"

#include "text/ascii_case.h"

namespace selk {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// For example, currentUser with "Software\IRC" gives "user|software\irc"; an entry of denied must
// have this form to match.
std::string MemoryRegistry::path(RegistryRoot root, std::string_view key) {
    return (root == RegistryRoot::currentUser ? "user|" : "machine|") + lower(key);
}

bool MemoryRegistry::refused(const std::string& p) const {
    // The key itself or one below it: a denied "irc" leaves "ircs" alone.
    for (const std::string& d : denied)
        if (p.compare(0, d.size(), d) == 0 && (p.size() == d.size() || p[d.size()] == '\\')) return true;
    return false;
}

void MemoryRegistry::put(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text) {
    Key& k = keys[path(root, key)];
    // Names match without letter case, and a match replaces only the text, so the value keeps its
    // place and the spelling it was created with.
    for (auto& [lowered, value] : k.values)
        if (lowered == lower(name)) {
            value.text = std::string(text);
            return;
        }
    k.values.push_back({lower(name), RegistryValue{std::string(name), std::string(text)}});
}

bool MemoryRegistry::hasKey(RegistryRoot root, std::string_view key) const { return keys.count(path(root, key)) > 0; }

std::vector<RegistryValue> MemoryRegistry::values(RegistryRoot root, std::string_view key) {
    std::vector<RegistryValue> out;
    auto found = keys.find(path(root, key));
    if (found == keys.end()) return out;
    for (const auto& entry : found->second.values) out.push_back(entry.second);
    return out;
}

std::optional<std::string> MemoryRegistry::text(RegistryRoot root, std::string_view key, std::string_view name) {
    auto found = keys.find(path(root, key));
    if (found == keys.end()) return std::nullopt;
    for (const auto& [lowered, value] : found->second.values)
        if (lowered == lower(name)) return value.text;
    return std::nullopt;
}

bool MemoryRegistry::setText(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text) {
    if (refused(path(root, key))) return false;
    put(root, key, name, text);
    return true;
}

bool MemoryRegistry::removeValue(RegistryRoot root, std::string_view key, std::string_view name) {
    auto found = keys.find(path(root, key));
    // A missing key counts as removed, even under a denied branch, because this test comes before
    // refused().
    if (found == keys.end()) return true;
    if (refused(found->first)) return false;
    std::erase_if(found->second.values, [&](const auto& entry) { return entry.first == lower(name); });
    return true;
}

bool MemoryRegistry::removeTree(RegistryRoot root, std::string_view key) {
    const std::string p = path(root, key);
    if (refused(p)) return false;
    std::erase_if(keys, [&](const auto& entry) {
        // The added backslash spares siblings: removing "user|irc" also takes "user|irc\a" but not
        // "user|ircs".
        return entry.first == p || entry.first.compare(0, p.size() + 1, p + "\\") == 0;
    });
    return true;
}

}  // namespace selk
