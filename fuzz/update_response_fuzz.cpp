// Any bytes as the update server's answer, and as a version file. The answer cut
// at a point the input chooses must read as it does whole; the body never grows
// past the announced length, nor the length past its limit; a complete answer's
// body is exactly the announced length; and whatever a version file says, reading
// it never fails loudly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "update/http_response.h"
#include "update/version_file.h"

namespace {

using namespace selk;

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "update_response_fuzz: %s\n", what);
    std::abort();
}

ResponseState readCut(std::string_view bytes, size_t cut, ResponseReader& reader) {
    reader.take(bytes.substr(0, cut));
    require(reader.received() <= reader.contentLength() || reader.headersPending(), "body past its length");
    reader.take(bytes.substr(cut));
    return reader.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses where the answer is cut in two.
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

    ResponseReader whole, cutInTwo;
    whole.take(bytes);
    const ResponseState wholeState = whole.end();
    const ResponseState cutState = readCut(bytes, cut, cutInTwo);
    require(wholeState == cutState, "a cut changes the outcome");
    require(whole.contentLength() <= kMaxResponseBody, "a length over the limit was taken");
    require(whole.received() <= whole.contentLength(), "more body than announced");
    require(whole.percent() >= 0 && whole.percent() <= 100, "progress out of range");
    if (wholeState == ResponseState::complete) {
        require(whole.received() == whole.contentLength(), "a complete body of another length");
        require(whole.body() == cutInTwo.body(), "a cut changes the body");
        announcesNewer(whole.body(), {1, 3, 0});
    }
    auto version = readVersionFile(bytes);
    if (version) require(version->major >= 0 && version->minor >= 0 && version->patch >= 0, "a negative part");
    return 0;
}
