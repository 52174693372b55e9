// The check of a downloaded program against the pinned publisher, on programs
// signed at test time with osslsigncode (tests/win/update_signing_files.py): only
// an unchanged program signed by the pinned publisher, whose certificate is valid
// today, passes; the platform's Authenticode check and the pin together refuse
// everything else.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ui/dialogs/update_signature.h"

namespace selk {
namespace {

std::wstring signingFile(const char* name) {
    std::string path = std::string(SELK_UPDATE_SIGNING_DIR) + "/" + name;
    return std::wstring(path.begin(), path.end());
}

std::string pinIn(const char* name) {
    std::ifstream in(std::string(SELK_UPDATE_SIGNING_DIR) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The check as the download does it: on a handle that shares the file for reading only.
PublisherCheck check(const char* name, const std::string& pin) {
    const std::wstring path = signingFile(name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
    const PublisherCheck verdict = checkPublisher(path, file, pin);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return verdict;
}

const char* nameOf(PublisherCheck verdict) {
    switch (verdict) {
    case PublisherCheck::ours: return "ours";
    case PublisherCheck::notSigned: return "not signed";
    case PublisherCheck::notTrusted: return "not trusted";
    case PublisherCheck::otherPublisher: return "other publisher";
    case PublisherCheck::outOfDate: return "out of date";
    }
    return "?";
}

TEST(UpdateSignature, OnlyAnUnchangedProgramOfThePinnedPublisherPasses) {
    const std::string pin = pinIn("publisher.sha256");
    ASSERT_EQ(pin.size(), 64u);
    struct Case {
        const char* file;
        std::string pin;
        PublisherCheck verdict;
    } cases[] = {
        {"signed.exe", pin, PublisherCheck::ours},
        {"unsigned.exe", pin, PublisherCheck::notSigned},
        {"not-a-program.exe", pin, PublisherCheck::notSigned},
        // The platform's own check covers the file's hash and the signature.
        {"tampered.exe", pin, PublisherCheck::notTrusted},
        {"broken.exe", pin, PublisherCheck::notTrusted},
        // A certificate table that is not one signature ending the file is no signature.
        {"truncated.exe", pin, PublisherCheck::notSigned},
        {"padded.exe", pin, PublisherCheck::notSigned},
        {"padded-table.exe", pin, PublisherCheck::notSigned},
        // A sound signature by anyone but the pinned publisher.
        {"foreign.exe", pin, PublisherCheck::otherPublisher},
        {"starter.exe", pin, PublisherCheck::otherPublisher},
        {"expired.exe", pin, PublisherCheck::otherPublisher},
        // The pinned publisher's certificate out of its dates.
        {"expired.exe", pinIn("expired.sha256"), PublisherCheck::outOfDate},
        // A build that pins nothing accepts nothing.
        {"signed.exe", "", PublisherCheck::otherPublisher},
    };
    for (const Case& c : cases) {
        const PublisherCheck verdict = check(c.file, c.pin);
        EXPECT_EQ(verdict, c.verdict) << c.file << ": " << nameOf(verdict) << " instead of " << nameOf(c.verdict);
    }
}

TEST(UpdateSignature, AMissingFileIsNotOurs) {
    const std::wstring path = signingFile("no such file.exe");
    EXPECT_NE(checkPublisher(path, INVALID_HANDLE_VALUE, pinIn("publisher.sha256")), PublisherCheck::ours);
}

}  // namespace
}  // namespace selk
