#pragma once
#include <cstdint>
#include <string>
// Everything the interpreter and the dispatch of command codes reach. The main
// window fills it at creation; any member but the configuration may be missing,
// and what needs it is then skipped.
#include "config/config_node.h"

namespace selk {

class ServerConnection;
class WindowList;
class ScheduledEvents;
struct CommandWindow;
struct Prompts;
struct Sounds;

struct CommandContext {
    ConfigTree* config = nullptr;
    ServerConnection* connection = nullptr;
    WindowList* windows = nullptr;
    CommandWindow* mainWindow = nullptr;
    Prompts* prompts = nullptr;
    Sounds* sounds = nullptr;
    ScheduledEvents* events = nullptr;
    // The sound !sound started last and when (tick count): the same sound is not
    // started again within kSoundRepeatMs, so a burst of joins or highlighted lines
    // plays it once instead of restarting it for each line.
    std::string lastSound;
    uint32_t lastSoundAt = 0;
};

inline constexpr uint32_t kSoundRepeatMs = 500;

// The setting that holds the maker's web address (HEWE, the about box).
inline constexpr std::string_view kWebsiteKey = "options.website";

}  // namespace selk
