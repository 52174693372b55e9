#pragma once
// A command code with its arguments, on its way to the main window (message 1282).
// Whoever creates a request hands its reference over with the message; the
// dispatch releases it. A menu entry keeps a reference of its own and adds one
// each time it posts the request.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "irc/commands/command_code.h"
#include "platform/reference_counted.h"

namespace selk {

inline constexpr size_t kRequestTextLimit = 63;

class CommandRequest : public RefCounted<CommandRequest> {
public:
    // The count starts at 1. The text is cut to 63 bytes (never inside a character).
    static CommandRequest* create(CommandCode code, int32_t number = 0);
    static CommandRequest* create(CommandCode code, std::string_view text);


    CommandRequest(const CommandRequest&) = delete;
    CommandRequest& operator=(const CommandRequest&) = delete;

    CommandCode code() const { return packCode(codeText()); }
    std::string_view codeText() const { return code_.data(); }
    std::string_view text() const { return text_.data(); }
    int32_t number() const { return number_; }

    // The screen position a popup opens at (title buttons, frame right clicks).
    int32_t x = 0;
    int32_t y = 0;

private:
    friend class RefCounted<CommandRequest>;
    CommandRequest(CommandCode code, int32_t number, std::string_view text);
    ~CommandRequest() = default;

    std::array<char, 64> code_{};
    std::array<char, 64> text_{};
    int32_t number_ = 0;
};

using CommandRequestPtr = ReferencePtr<CommandRequest>;

}  // namespace selk
