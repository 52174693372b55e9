#include "update/http_response.h"

#include "text/ascii_case.h"

namespace selk {
namespace {

constexpr std::string_view kLengthName = "content-length:";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/1.0 200 OK", "HTTP/1.1 200": the protocol's name, a version, the code 200.
bool isOkStatus(std::string_view line) {
    if (!startsWithNoCase(line, "HTTP/")) return false;
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view rest = line.substr(space + 1);
    return rest.substr(0, 3) == "200" && (rest.size() == 3 || rest[3] == ' ');
}

}  // namespace

int ResponseReader::percent() const {
    if (length_ == 0) return 0;
    return static_cast<int>(static_cast<unsigned long long>(body_.size()) * 100 / length_);
}

ResponseState ResponseReader::take(std::string_view bytes) {
    if (state_ == ResponseState::complete && !bytes.empty()) state_ = ResponseState::overrun;
    if (state_ != ResponseState::reading) return state_;
    if (headersPending_) {
        pending_.append(bytes);
        state_ = takeHeaders();
    } else {
        state_ = takeBody(bytes);
    }
    return state_;
}

ResponseState ResponseReader::end() {
    if (state_ == ResponseState::reading) state_ = ResponseState::cutShort;
    return state_;
}

ResponseState ResponseReader::takeHeaders() {
    size_t start = 0;
    while (headersPending_) {
        size_t end = pending_.find('\n', start);
        size_t lineLength = (end == std::string::npos ? pending_.size() : end) - start;
        // A CR may still wait for its LF, so one byte more than the line may be held.
        if (lineLength > kMaxHeaderLine + 1) return ResponseState::headerTooLong;
        if (end == std::string::npos) break;
        headerText_ += end + 1 - start;
        if (headerText_ > kMaxHeaderText) return ResponseState::headerTooLong;
        std::string_view line(pending_.data() + start, lineLength);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxHeaderLine) return ResponseState::headerTooLong;
        start = end + 1;
        ResponseState after = takeHeaderLine(line);
        if (after != ResponseState::reading) return after;
    }
    std::string rest = pending_.substr(start);
    pending_.clear();
    if (headersPending_) {
        pending_ = std::move(rest);
        return ResponseState::reading;
    }
    return takeBody(rest);
}

ResponseState ResponseReader::takeHeaderLine(std::string_view line) {
    if (!statusSeen_) {
        statusSeen_ = true;
        return isOkStatus(line) ? ResponseState::reading : ResponseState::notOk;
    }
    if (line.empty()) {
        headersPending_ = false;
        if (!lengthSeen_ || length_ == 0) return ResponseState::noLength;
        body_.reserve(length_);
        return ResponseState::reading;
    }
    if (!startsWithNoCase(line, kLengthName)) return ResponseState::reading;
    std::string_view value = line.substr(kLengthName.size());
    while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
    if (value.empty()) return ResponseState::noLength;
    size_t length = 0;
    for (char c : value) {
        if (!isDigit(c)) return ResponseState::noLength;
        length = length * 10 + static_cast<size_t>(c - '0');
        if (length > kMaxResponseBody) return ResponseState::tooLarge;
    }
    lengthSeen_ = true;
    length_ = length;
    return ResponseState::reading;
}

ResponseState ResponseReader::takeBody(std::string_view bytes) {
    if (bytes.size() > length_ - body_.size()) return ResponseState::overrun;
    body_.append(bytes);
    return body_.size() == length_ ? ResponseState::complete : ResponseState::reading;
}

}  // namespace selk
