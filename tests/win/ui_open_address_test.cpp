// Only web and mail addresses reach the shell, whatever text a server, a peer or
// the settings hold.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/open_address.h"

namespace selk {
namespace {

TEST(OpenAddress, OnlyHttpHttpsAndMailtoAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    } cases[] = {
        {"http://example.org", true},       {"HTTPS://example.org/a?b", true}, {"mailto:bob@example.org", true},
        {"file:///etc/passwd", false},      {"javascript:alert(1)", false},    {"C:\\Windows\\notepad.exe", false},
        {"\\\\server\\share\\x.exe", false}, {"httpx://example.org", false},    {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOpenableAddress(c.address), c.openable) << c.address;
}

TEST(OpenAddress, RefusedAddressesNeverReachTheShell) {
    EXPECT_FALSE(openAddress(nullptr, "file:///c:/windows/system32/calc.exe", SW_SHOWNORMAL));
    EXPECT_FALSE(openAddress(nullptr, "calc.exe", SW_SHOWNORMAL));
    // A control character could end the address early in the shell's parsing.
    EXPECT_FALSE(openAddress(nullptr, "http://example.org/\n calc.exe", SW_SHOWNORMAL));
}

TEST(OpenAddress, QuotesCannotSplitTheHandlersCommandLine) {
    EXPECT_EQ(shellSafeAddress("http://example.org/\"--new-window\" x"), "http://example.org/%22--new-window%22 x");
    EXPECT_EQ(shellSafeAddress("mailto:bob@example.org?subject=a%20b"), "mailto:bob@example.org?subject=a%20b");
}

}  // namespace
}  // namespace selk
