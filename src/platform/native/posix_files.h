#pragma once
#include "platform/files.h"

namespace selk {

// Real files through stdio, for the native build's tools and tests.
struct PosixFiles final : Files {
    std::unique_ptr<File> open(std::string_view path, FileMode mode) override;
    bool replace(std::string_view from, std::string_view to) override;
    bool remove(std::string_view path) override;
    bool createDirectory(std::string_view path) override;
};

}  // namespace selk
