/*
 * Hashes and compares child names with ASCII case ignored in both, so that names which compare
 * equal also hash the same.
 */
#include "config/config_name_index.h"

#include "config/config_node.h"

namespace selk {

size_t NoCaseHash::operator()(std::string_view s) const {
    // FNV-1a over the lower-cased bytes.
    size_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= lowerAscii(c);
        h *= 1099511628211ull;
    }
    return h;
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }

}  // namespace selk
