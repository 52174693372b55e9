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
    for (const std::string& wrong : caseMismatches(*platform().codePages)) ADD_FAILURE() << wrong;
}

TEST(Win32CodePages, EveryRowMatchesTheRecordedDigests) {
    if (const char* write = std::getenv("SELK_WRITE_CODEPAGES"); write && *write == '1') {
        std::ofstream out(dataFile(), std::ios::binary);
        out << "# CRC-32 of each row of codePageRows() (tests/unit/support/codepage_oracle.h)\n"
               "# as Windows converts: MultiByteToWideChar flags 0, WideCharToMultiByte\n"
               "# WC_NO_BEST_FIT_CHARS. Written by charset_codepages_win_test under Wine.\n";
        for (const CodePageRow& row : codePageRows(*platform().codePages)) out << digestLine(row);
        ASSERT_TRUE(out.good()) << dataFile();
        return;
    }
    std::ifstream in(dataFile(), std::ios::binary);
    ASSERT_TRUE(in.good()) << dataFile();
    std::stringstream recorded;
    recorded << in.rdbuf();
    for (const std::string& wrong : rowMismatches(*platform().codePages, recorded.str())) ADD_FAILURE() << wrong;
}

}  // namespace
}  // namespace selk
