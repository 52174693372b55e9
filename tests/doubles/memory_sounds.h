/*
 * Records the name of each sound asked for, in order, and plays nothing.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/sounds.h"

namespace selk {

struct MemorySounds final : Sounds {
    std::vector<std::string> played;
    void play(std::string_view name) override { played.emplace_back(name); }
};

}  // namespace selk
