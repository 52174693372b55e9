#pragma once
// A case-insensitive index of one child list, by name. Lists stay short in normal
// use and are scanned; an index is kept only once a list grows long, so that a
// file of a hundred thousand keys does not take quadratic time to read.
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "text/ascii_case.h"

namespace selk {

class ConfigNode;

inline constexpr size_t kIndexedListLength = 32;


struct NoCaseHash {
    size_t operator()(std::string_view s) const;
};

struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
};

// Keys view the names of the nodes themselves, which never change after creation.
// Each name maps to the first node of the list that carries it.
struct ConfigNameIndex {
    std::unordered_map<std::string_view, ConfigNode*, NoCaseHash, NoCaseEqual> byName;
};

}  // namespace selk
