#pragma once
#include "platform/sounds.h"

namespace selk {

// Sounds registered for the program first, then for the system (WINMM).
struct Win32Sounds final : Sounds {
    void play(std::string_view name) override;
};

}  // namespace selk
