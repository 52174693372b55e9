#pragma once
#include <string_view>

namespace selk {

struct Sounds {
    virtual ~Sounds() = default;
    // The sound registered under that name for the system or the program, played
    // without waiting; nothing when it is missing or the device is busy.
    virtual void play(std::string_view name) = 0;
};

}  // namespace selk
