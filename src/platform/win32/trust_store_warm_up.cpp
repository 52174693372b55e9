#include "platform/win32/trust_store_warm_up.h"

#include <wincrypt.h>

namespace selk {
namespace {

DWORD WINAPI openRoots(void*) {
    // The process keeps what the first opening read; this handle is only the way in.
    if (HCERTSTORE roots = CertOpenSystemStoreW(0, L"ROOT")) CertCloseStore(roots, 0);
    return 0;
}

}  // namespace

TrustStoreWarmUp::~TrustStoreWarmUp() {
    if (!thread_) return;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

void TrustStoreWarmUp::start() {
    if (!thread_) thread_ = CreateThread(nullptr, 0, openRoots, nullptr, 0, nullptr);
}

}  // namespace selk
