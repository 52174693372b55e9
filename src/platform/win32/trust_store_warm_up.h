#pragma once
// The system's trusted roots, opened once ahead of the first TLS link. The first
// opening in a process costs a moment (under Wine a few hundred milliseconds of
// reading the host's certificates), and a link checks its server's chain against
// them on the window's thread, so a first link that is TLS opens them on a thread
// of its own while the window is made and the server looked up.
#include <windows.h>

namespace selk {

class TrustStoreWarmUp {
public:
    TrustStoreWarmUp() = default;
    // Waits for the thread: the roots are freed before the program's teardown.
    ~TrustStoreWarmUp();
    TrustStoreWarmUp(const TrustStoreWarmUp&) = delete;
    TrustStoreWarmUp& operator=(const TrustStoreWarmUp&) = delete;

    // Starts the opening once; nothing when it cannot (the link then opens them itself).
    void start();

private:
    HANDLE thread_ = nullptr;
};

}  // namespace selk
