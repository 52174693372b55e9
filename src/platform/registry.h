#pragma once
// The few registry operations the integration page needs. Paths and texts are
// UTF-8; the current user's branch is written, the machine's only where the user
// may write it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

enum class RegistryRoot { currentUser, localMachine };

struct RegistryValue {
    std::string name;
    std::optional<std::string> text;   // none when the value is no string
};

struct Registry {
    virtual ~Registry() = default;
    // Every value of the key, in the order the system lists them; empty when the
    // key cannot be opened.
    virtual std::vector<RegistryValue> values(RegistryRoot root, std::string_view key) = 0;
    // A string value ("" names the key's default value); none when missing or no string.
    virtual std::optional<std::string> text(RegistryRoot root, std::string_view key, std::string_view name) = 0;
    // Creates the key where needed; false when the value was not written.
    virtual bool setText(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text) = 0;
    // True when the value is gone afterwards (also when it was never there).
    virtual bool removeValue(RegistryRoot root, std::string_view key, std::string_view name) = 0;
    // The key with its values and subkeys; true when it is gone afterwards.
    virtual bool removeTree(RegistryRoot root, std::string_view key) = 0;
};

}  // namespace selk
