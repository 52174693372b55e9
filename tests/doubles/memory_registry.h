#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace selk {

// Keys and values in memory, key paths compared without letter case as the
// registry does. Values keep their order of creation; a key in denied refuses
// every write below it (a branch the user may not write).
struct MemoryRegistry final : Registry {
    struct Key {
        std::vector<std::pair<std::string, RegistryValue>> values;   // lower-case name, value
    };
    std::map<std::string, Key> keys;   // "root|lower-case path"
    std::set<std::string> denied;      // same form; a prefix of the keys refused

    void put(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text);
    bool hasKey(RegistryRoot root, std::string_view key) const;

    std::vector<RegistryValue> values(RegistryRoot root, std::string_view key) override;
    std::optional<std::string> text(RegistryRoot root, std::string_view key, std::string_view name) override;
    bool setText(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text) override;
    bool removeValue(RegistryRoot root, std::string_view key, std::string_view name) override;
    bool removeTree(RegistryRoot root, std::string_view key) override;

    static std::string path(RegistryRoot root, std::string_view key);

private:
    bool refused(const std::string& path) const;
};

}  // namespace selk
