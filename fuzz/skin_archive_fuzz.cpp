// Input: a whole skin file, read as the built-in skin and skin files are.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_quiet_boxes.h"
#include "skin/skin_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static selk::QuietMessageBoxes& boxes = selk::installQuietMessageBoxes();
    (void)boxes;
    auto archive = selk::SkinArchive::openContainer(std::span(data, size));
    unsigned sum = 0;
    for (const selk::ArchiveEntry* e = archive->entries(); e; e = e->next) {
        if (archive->find(e->name) == nullptr) std::abort();
        for (unsigned char b : e->data) sum += b;
    }
    volatile unsigned keep = sum;
    (void)keep;
    return 0;
}
