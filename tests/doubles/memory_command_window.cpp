#include "doubles/memory_command_window.h"

#include "irc/commands/command_request.h"

namespace selk {
namespace {

MemoryCommandWindow::Command recorded(const CommandRequest& request, bool posted) {
    return {std::string(request.codeText()), std::string(request.text()), request.number(), posted};
}

}  // namespace

void MemoryCommandWindow::sendCommand(CommandRequest* request) {
    if (!request) return;
    commands.push_back(recorded(*request, false));
    journal.push_back("send " + commands.back().code);
    if (onSend) onSend(request);
    else request->Release();
}

void MemoryCommandWindow::postCommand(CommandRequest* request) {
    if (!request) return;
    commands.push_back(recorded(*request, true));
    journal.push_back("post " + commands.back().code);
    request->Release();
}

void MemoryCommandWindow::switchTo(int32_t id, bool post) {
    journal.push_back("switch " + std::to_string(id) + (post ? " posted" : " sent"));
}

void MemoryCommandWindow::restore() {
    state = WindowPlacement::normal;
    journal.push_back("restore");
}

void MemoryCommandWindow::minimise() {
    state = WindowPlacement::minimised;
    journal.push_back("minimise");
}

void MemoryCommandWindow::maximise() {
    state = WindowPlacement::maximised;
    journal.push_back("maximise");
}

void MemoryCommandWindow::showPopup(int menuId, int32_t x, int32_t y, const PopupSubject& subject) {
    popups.push_back({menuId, x, y, subject});
    journal.push_back("popup " + std::to_string(menuId));
}

std::vector<std::string> MemoryCommandWindow::codes() const {
    std::vector<std::string> out;
    for (const Command& c : commands) out.push_back(c.code);
    return out;
}

}  // namespace selk
