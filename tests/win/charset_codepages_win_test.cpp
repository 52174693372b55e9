// The system's code page conversions as the program calls them (Win32CodePages
// through the seam), against the cases and the recorded digests that the native
// IconvCodePages must match too. With SELK_WRITE_CODEPAGES=1 in the environment the
// digests are written instead of checked (run once under Wine to record them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "../unit/support/codepage_oracle.h"
#include "platform/platform.h"

namespace selk {
namespace {

using namespace selk::testing;

// The data file beside the native tests, found from this source file's path
// (a Unix path: Wine reaches it through drive Z:).
std::string dataFile() {
    std::string here = __FILE__;
    std::string root = here.substr(0, here.rfind("/tests/win/"));
    return (root.front() == '/' ? "Z:" + root : root) + "/tests/unit/data/windows_codepages.txt";
}

TEST(Win32CodePages, CasesOfTheTable) {
    CodePages& pages = *platform().codePages;
    for (const CodePageCase& c : codePageCases()) {
        if (c.toUnits) {
            char16_t units[32];
            size_t n = pages.toUtf16(c.codePage, c.bytes, units);
            EXPECT_EQ(hexUnits({units, n}), hexUnits(c.units)) << c.description;
        }
        if (c.toBytes) {
            char bytes[64];
            size_t n = pages.fromUtf16(c.codePage, c.units, bytes);
            EXPECT_EQ(hexBytes({bytes, n}), hexBytes(c.bytes)) << c.description;
        }
    }
}

TEST(Win32CodePages, EveryRowMatchesTheRecordedDigests) {
    std::vector<CodePageRow> rows = codePageRows(*platform().codePages);
    if (const char* write = std::getenv("SELK_WRITE_CODEPAGES"); write && *write == '1') {
        std::ofstream out(dataFile(), std::ios::binary);
        out << "# CRC-32 of each row of codePageRows() (tests/unit/support/codepage_oracle.h)\n"
               "# as Windows converts: MultiByteToWideChar flags 0, WideCharToMultiByte\n"
               "# WC_NO_BEST_FIT_CHARS. Written by charset_codepages_win_test under Wine.\n";
        for (const CodePageRow& row : rows) out << digestLine(row);
        ASSERT_TRUE(out.good()) << dataFile();
        return;
    }
    std::ifstream in(dataFile(), std::ios::binary);
    ASSERT_TRUE(in.good()) << dataFile();
    std::stringstream recorded;
    recorded << in.rdbuf();
    std::string all = recorded.str();
    for (const CodePageRow& row : rows)
        EXPECT_NE(all.find(digestLine(row)), std::string::npos) << row.key << "\n" << row.text.substr(0, 400);
}

}  // namespace
}  // namespace selk
