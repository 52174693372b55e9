#pragma once
#include <string_view>

namespace selk {

// What the chat windows need of the server connection: send one line (without CR LF).
// Returns false when it was not sent.
struct LineSender {
    virtual ~LineSender() = default;
    virtual bool sendText(std::string_view line) = 0;
};

}  // namespace selk
