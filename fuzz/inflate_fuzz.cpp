// Input: two bytes giving the output size (little-endian), then a raw deflate stream.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_quiet_boxes.h"
#include "skin/inflate.h"
#include "skin/report_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static selk::QuietMessageBoxes& boxes = selk::installQuietMessageBoxes();
    if (size < 2) return 0;
    const size_t outputSize = data[0] | data[1] << 8;
    // The stream in a buffer of its own, so that reading past it is caught.
    std::vector<unsigned char> stream(data + 2, data + size);
    std::vector<unsigned char> out(outputSize, 0);
    boxes.shown = 0;
    selk::InflateResult r = selk::inflate(stream, out);
    if (r.produced > out.size() || r.consumed > stream.size()) std::abort();
    for (size_t i = r.produced; i < out.size(); ++i)
        if (out[i] != 0) std::abort();
    if (boxes.shown > selk::kMaxReports || boxes.shown > r.errors + 1) std::abort();
    return 0;
}
