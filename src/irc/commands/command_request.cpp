#include "irc/commands/command_request.h"

#include <algorithm>

#include "chat/cut_text.h"

namespace selk {

CommandRequest* CommandRequest::create(CommandCode code, int32_t number) {
    return new CommandRequest(code, number, {});
}

CommandRequest* CommandRequest::create(CommandCode code, std::string_view text) {
    return new CommandRequest(code, 0, text);
}

CommandRequest::CommandRequest(CommandCode code, int32_t number, std::string_view text) : number_(number) {
    auto letters = codeLetters(code);
    std::copy(letters.begin(), letters.end(), code_.begin());
    std::string_view cut = cutText(text, kRequestTextLimit);
    // A NUL inside the text would end it anyway; the copy stops there.
    cut = cut.substr(0, cut.find('\0'));
    std::copy(cut.begin(), cut.end(), text_.begin());
}

}  // namespace selk
