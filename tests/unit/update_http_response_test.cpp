// The update server's answer read piece by piece: every answer gives the same
// state and body at the end of its stream whether it arrives whole, byte by byte
// or cut anywhere in two.
#include <gtest/gtest.h>

#include <string>

#include "update/http_response.h"

namespace selk {
namespace {

using State = ResponseState;

struct Read {
    State state;
    std::string body;
};

Read readInPieces(std::string_view bytes, size_t piece) {
    ResponseReader reader;
    for (size_t at = 0; at < bytes.size(); at += piece) reader.take(bytes.substr(at, piece));
    return {reader.end(), reader.body()};
}

Read readCutAt(std::string_view bytes, size_t cut) {
    ResponseReader reader;
    reader.take(bytes.substr(0, cut));
    reader.take(bytes.substr(cut));
    return {reader.end(), reader.body()};
}

std::string ok(std::string_view headers, std::string_view body) {
    return "HTTP/1.0 200 OK\r\n" + std::string(headers) + "\r\n" + std::string(body);
}

TEST(UpdateHttpResponse, AnswersInAnyPiecesGiveTheSameStateAndBody) {
    struct Case {
        const char* description;
        std::string bytes;
        State state;
        std::string body;
    } cases[] = {
        {"a version file", ok("Content-Length: 14\r\n", "version=1.3.1\n"), State::complete, "version=1.3.1\n"},
        {"any letter case, no blank", ok("content-LENGTH:3\r\n", "abc"), State::complete, "abc"},
        {"blanks around the number", ok("Content-Length: \t 3 \r\n", "abc"), State::complete, "abc"},
        {"other headers around it", ok("Server: x\r\nContent-Length: 2\r\nX-Y: z\r\n", "ab"), State::complete, "ab"},
        {"the last length counts", ok("Content-Length: 9\r\nContent-Length: 2\r\n", "ab"), State::complete, "ab"},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nab", State::complete, "ab"},
        {"body bytes that look like headers", ok("Content-Length: 6\r\n", "\r\n\r\nA:"), State::complete, "\r\n\r\nA:"},
        {"binary body", ok("Content-Length: 4\r\n", std::string("\0\xff\r\n", 4)), State::complete,
         std::string("\0\xff\r\n", 4)},
        {"the protocol name in any case, no reason", "http/1.0 200\r\nContent-Length: 1\r\n\r\nx", State::complete,
         "x"},
        {"a body cut short", ok("Content-Length: 10\r\n", "abc"), State::cutShort, ""},
        {"headers cut short", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n", State::cutShort, ""},
        {"a line end cut between CR and LF", "HTTP/1.0 200 OK\r", State::cutShort, ""},
        {"nothing at all", "", State::cutShort, ""},
        {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 13\r\n\r\nversion=9.0.0", State::notOk, ""},
        {"a redirect", "HTTP/1.1 301 Moved\r\nLocation: https://x/\r\n\r\n", State::notOk, ""},
        {"a code that only begins with 200", "HTTP/1.0 2000 OK\r\n\r\n", State::notOk, ""},
        {"no status line", "version=2.0.0\r\n", State::notOk, ""},
        {"no length", ok("Server: x\r\n", "version=2.0.0"), State::noLength, ""},
        {"a length of 0", ok("Content-Length: 0\r\n", ""), State::noLength, ""},
        {"a negative length", ok("Content-Length: -5\r\n", "abc"), State::noLength, ""},
        {"a length with letters", ok("Content-Length: 12abc\r\n", "abc"), State::noLength, ""},
        {"an empty length", ok("Content-Length:\r\n", "abc"), State::noLength, ""},
        {"a header that only ends in the name", ok("X-Content-Length: 3\r\n", "abc"), State::noLength, ""},
        {"more than announced", ok("Content-Length: 5\r\n", "123456"), State::overrun, ""},
        {"far more than announced", ok("Content-Length: 1\r\n", std::string(5000, 'x')), State::overrun, ""},
        {"just over 64 MB", ok("Content-Length: 67108865\r\n", "abc"), State::tooLarge, ""},
        {"a length no integer holds", ok("Content-Length: 99999999999999999999999999\r\n", "a"), State::tooLarge, ""},
        {"a header line at the limit", ok("X: " + std::string(kMaxHeaderLine - 3, 'a') + "\r\nContent-Length: 1\r\n", "z"),
         State::complete, "z"},
        {"a header line over the limit", ok("X: " + std::string(kMaxHeaderLine - 2, 'a') + "\r\n", "z"),
         State::headerTooLong, ""},
        {"a line over the limit that never ends", "HTTP/1.0 200 OK\r\nX: " + std::string(2 * kMaxHeaderLine, 'a'),
         State::headerTooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        for (size_t piece : {c.bytes.size() + 1, size_t{1}, size_t{7}, size_t{1024}}) {
            Read read = readInPieces(c.bytes, piece);
            EXPECT_EQ(read.state, c.state) << "pieces of " << piece;
            if (c.state == State::complete) {
                EXPECT_EQ(read.body, c.body) << "pieces of " << piece;
            }
        }
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            Read read = readCutAt(c.bytes, cut);
            ASSERT_EQ(read.state, c.state) << "cut at " << cut;
            if (c.state == State::complete) {
                ASSERT_EQ(read.body, c.body) << "cut at " << cut;
            }
        }
    }
}

TEST(UpdateHttpResponse, AnAbsurdLengthIsRefusedBeforeAnyBlockIsMade) {
    ResponseReader reader;
    EXPECT_EQ(reader.take("HTTP/1.0 200 OK\r\nContent-Length: 4000000000\r\n"), State::tooLarge);
    EXPECT_EQ(reader.body().capacity(), std::string().capacity());
    // A stopped reader takes nothing more.
    EXPECT_EQ(reader.take("\r\nabc"), State::tooLarge);
    EXPECT_EQ(reader.received(), 0u);
}

TEST(UpdateHttpResponse, TheLargestLengthTakenIs64MB) {
    ResponseReader reader;
    EXPECT_EQ(reader.take(ok("Content-Length: 67108864\r\n", "abc")), State::reading);
    EXPECT_EQ(reader.contentLength(), kMaxResponseBody);
    EXPECT_EQ(reader.received(), 3u);
}

TEST(UpdateHttpResponse, EndlessHeaderLinesStopAtTheHeaderLimit) {
    ResponseReader reader;
    State state = reader.take("HTTP/1.0 200 OK\r\n");
    const std::string line = "X-Padding: " + std::string(100, 'p') + "\r\n";
    size_t taken = 0;
    while (state == State::reading && taken <= kMaxHeaderText) {
        state = reader.take(line);
        taken += line.size();
    }
    EXPECT_EQ(state, State::headerTooLong);
}

TEST(UpdateHttpResponse, ProgressAndWhatIsKnownOnTheWay) {
    ResponseReader reader;
    EXPECT_TRUE(reader.headersPending());
    EXPECT_EQ(reader.percent(), 0);
    reader.take("HTTP/1.0 200 OK\r\nContent-Length: 300\r\n\r\n");
    EXPECT_FALSE(reader.headersPending());
    EXPECT_EQ(reader.contentLength(), 300u);
    reader.take(std::string(100, 'a'));
    EXPECT_EQ(reader.percent(), 33);
    reader.take(std::string(199, 'b'));
    EXPECT_EQ(reader.percent(), 99);
    // Complete once the length is there; the end of the stream confirms it.
    EXPECT_EQ(reader.take("c"), State::complete);
    EXPECT_EQ(reader.percent(), 100);
    EXPECT_EQ(reader.take(""), State::complete);
    EXPECT_EQ(reader.end(), State::complete);
    EXPECT_EQ(reader.received(), 300u);
}

TEST(UpdateHttpResponse, ALateByteAfterACompleteBodyIsAnOverrun) {
    ResponseReader reader;
    EXPECT_EQ(reader.take(ok("Content-Length: 2\r\n", "ab")), State::complete);
    EXPECT_EQ(reader.take("c"), State::overrun);
    EXPECT_EQ(reader.end(), State::overrun);
}

}  // namespace
}  // namespace selk
