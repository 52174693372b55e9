#pragma once
// The update server's answer, read as it arrives in pieces of any size: a status
// line, header lines up to an empty line, then a body of exactly the length the
// Content-Length header announced.
//
//   HTTP/1.0 200 OK\r\n
//   Server: any\r\n
//   Content-Length: 14\r\n
//   \r\n
//   version=1.3.1\r\n
//
// Header lines end in CR LF or a bare LF. Only a 200 answer is taken. The body must
// be announced, with a length from 1 to kMaxResponseBody, so its block is made
// once, of that length, and never for a length no update has. The request asks the
// server to close the connection after its answer, so the body ends where the
// stream ends, and the two must agree: a byte beyond the announced length is a
// fault, however late it comes, and so is a stream that ends short of it.
#include <cstddef>
#include <string>
#include <string_view>

namespace selk {

inline constexpr size_t kMaxResponseBody = size_t{64} << 20;   // 64 MB
// The longest header line taken, without its line end, and all header text together.
inline constexpr size_t kMaxHeaderLine = 1021;
inline constexpr size_t kMaxHeaderText = 64 * 1024;

enum class ResponseState {
    reading,        // more bytes are awaited
    complete,       // the whole announced body has arrived (and, after end(), nothing more)
    notOk,          // the status line is not "HTTP/x.y 200 ..."
    noLength,       // the headers ended without a usable Content-Length, or with 0
    tooLarge,       // the announced length is over kMaxResponseBody
    overrun,        // more bytes came than were announced
    headerTooLong,  // a header line, or the header text, is over its limit
    cutShort,       // the stream ended before the announced body was complete
};

class ResponseReader {
public:
    // Takes the next received bytes and gives the state after them. A fault stays
    // as it is and further bytes are not taken; bytes after a complete body make
    // it an overrun.
    ResponseState take(std::string_view bytes);
    // The stream has ended: the final state, complete only when the whole body came.
    ResponseState end();

    ResponseState state() const { return state_; }
    bool headersPending() const { return headersPending_; }
    size_t contentLength() const { return length_; }
    size_t received() const { return body_.size(); }
    // The share of the body received, 0 to 100.
    int percent() const;
    const std::string& body() const { return body_; }

private:
    ResponseState takeHeaders();
    ResponseState takeHeaderLine(std::string_view line);
    ResponseState takeBody(std::string_view bytes);

    ResponseState state_ = ResponseState::reading;
    bool headersPending_ = true;
    bool statusSeen_ = false;
    bool lengthSeen_ = false;
    size_t headerText_ = 0;   // header bytes taken so far
    std::string pending_;     // received header text not yet split into lines
    size_t length_ = 0;
    std::string body_;
};

}  // namespace selk
