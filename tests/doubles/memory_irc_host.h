#pragma once
// The IRC engine's main-window requests, recorded for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/command_window.h"
#include "platform/irc_host.h"
#include "platform/window_messages.h"

namespace selk {

struct MemoryIrcHost final : IrcHost {
    struct Posted {
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
        friend bool operator==(const Posted&, const Posted&) = default;
    };
    std::vector<Posted> posted;
    int nextLineRequests = 0;
    int connectCommands = 0;
    int nickPrompts = 0;
    int frameChanges = 0;
    int attentions = 0;
    // The nick prompt's answer: called with the prompt's number (from 1); true accepts.
    std::function<bool(int)> answerNick = [](int) { return false; };

    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        posted.push_back({message, wParam, lParam});
    }
    void requestNextLine() override { ++nextLineRequests; }
    // Recorded among the posted messages too, so that their order shows.
    void postConnectCommand() override {
        ++connectCommands;
        posted.push_back({kCommandMessage, 0, 0});
    }
    bool askNick() override { return answerNick(++nickPrompts); }
    void frameChanged() override { ++frameChanges; }
    void setAttention() override { ++attentions; }
};

}  // namespace selk
