/*
 * Wraps a code with its number or text in a request and passes it to the main window.
 */
#include "irc/commands/send_command.h"

#include "irc/commands/command_request.h"
#include "platform/command_window.h"

namespace selk {
namespace {

void deliver(CommandContext& context, CommandRequest* request) {
    // The request is released here only when no window receives it.
    if (context.mainWindow) context.mainWindow->sendCommand(request);
    else request->Release();
}

}  // namespace

void sendCommand(CommandContext& context, CommandCode code, int32_t number) {
    deliver(context, CommandRequest::create(code, number));
}

void sendCommand(CommandContext& context, CommandCode code, std::string_view text) {
    deliver(context, CommandRequest::create(code, text));
}

}  // namespace selk
