#pragma once
// Dialogs for tests: each answers with a preset value after an optional action
// that plays the user's part (filling the volatile.* keys or the block).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/prompts.h"

namespace selk {

struct MemoryPrompts final : Prompts {
    struct Run {
        int dialog;
        int32_t parameter;
        friend bool operator==(const Run&, const Run&) = default;
    };
    std::vector<Run> runs;
    int answer = kAnswerOk;
    // Per dialog: what the user does before the answer.
    std::map<int, std::function<void()>> actions;
    std::function<void(ChannelModeBlock&)> editBlock;
    ChannelModeBlock lastBlock;   // the block as the dialog was given it

    int run(int dialog, int32_t parameter) override {
        runs.push_back({dialog, parameter});
        if (auto it = actions.find(dialog); it != actions.end() && it->second) it->second();
        return answer;
    }
    int editChannelModes(ChannelModeBlock& block) override {
        runs.push_back({kChannelModeDialog, 0});
        lastBlock = block;
        if (editBlock) editBlock(block);
        return answer;
    }
};


}  // namespace selk
