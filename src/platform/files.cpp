/*
 * Reads a whole file in 64 KB chunks until a read returns 0; an empty file gives an empty string,
 * not nullopt.
 */
#include "platform/files.h"

namespace selk {

std::optional<std::string> readWholeFile(Files& files, std::string_view path, FileMode mode) {
    auto file = files.open(path, mode);
    if (!file) return std::nullopt;
    std::string data;
    char buffer[65536];
    while (size_t n = file->read(buffer, sizeof buffer)) data.append(buffer, n);
    return data;
}

}  // namespace selk
