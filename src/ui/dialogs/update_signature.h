#pragma once
// Whether a downloaded program comes from the program's own publisher: the
// platform's Authenticode check of the file (signed, unchanged since), then the
// signer's certificate against the pinned one and against today's date.
#include <windows.h>

#include <string>
#include <string_view>

namespace selk {

enum class PublisherCheck {
    ours,            // signed by the pinned publisher, unchanged, certificate valid today
    notSigned,       // no signature the platform can read
    notTrusted,      // the platform refused it: changed after signing, a broken signature, ...
    otherPublisher,  // a sound signature by anyone else
    outOfDate,       // the pinned publisher's certificate is not valid today
};

// file is an open handle to the file at path; the caller keeps it open, shared for
// reading only, until the file has been started, so that what was checked is what
// runs. pin: the SHA-256 thumbprint of the publisher's certificate in hex.
PublisherCheck checkPublisher(const std::wstring& path, HANDLE file, std::string_view pin);

}  // namespace selk
