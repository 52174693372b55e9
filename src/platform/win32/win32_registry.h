#pragma once
// The registry seam over the system's registry: the current user's branch and
// the machine's, with UTF-8 paths and texts.
#include "platform/registry.h"

namespace selk {

struct Win32Registry final : Registry {
    std::vector<RegistryValue> values(RegistryRoot root, std::string_view key) override;
    std::optional<std::string> text(RegistryRoot root, std::string_view key, std::string_view name) override;
    bool setText(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text) override;
    bool removeValue(RegistryRoot root, std::string_view key, std::string_view name) override;
    bool removeTree(RegistryRoot root, std::string_view key) override;
};

}  // namespace selk
