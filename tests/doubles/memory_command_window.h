#pragma once
// The main window's side of the commands, recorded for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/command_window.h"

namespace selk {

struct MemoryCommandWindow final : CommandWindow {
    // A command request as it arrived: "FICO 0 ''" style fields.
    struct Command {
        std::string code;
        std::string text;
        int32_t number = 0;
        bool posted = false;
        friend bool operator==(const Command&, const Command&) = default;
    };
    struct Popup {
        int menuId;
        int32_t x, y;
        PopupSubject subject;
    };
    std::vector<Command> commands;
    // Every call in order, as short texts ("switch 5001 sent", "close", "minimise").
    std::vector<std::string> journal;
    std::vector<Popup> popups;
    std::vector<std::string> addresses;
    WindowPlacement state = WindowPlacement::normal;
    int attentions = 0;
    int saves = 0;
    // Receives each sent request (and its reference), as the main window's message
    // 1282 would; without it the request is only recorded and released.
    std::function<void(CommandRequest*)> onSend;

    void sendCommand(CommandRequest* request) override;
    void postCommand(CommandRequest* request) override;
    void switchTo(int32_t id, bool post) override;
    void close() override { journal.push_back("close"); }
    WindowPlacement placement() override { return state; }
    void restore() override;
    void minimise() override;
    void maximise() override;
    void showPopup(int menuId, int32_t x, int32_t y, const PopupSubject& subject) override;
    void openAddress(std::string_view address) override { addresses.emplace_back(address); }
    void raiseAttention() override { ++attentions; }
    void saveConfiguration() override {
        ++saves;
        journal.push_back("save");
    }

    // The codes of the recorded commands, in order.
    std::vector<std::string> codes() const;
};

}  // namespace selk
