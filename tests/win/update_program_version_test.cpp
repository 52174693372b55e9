// The version Selk.exe carries in its version resource is the one the about box
// shows and the updater compares with: all three come from the build's one place.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "update/program_version.h"
#include "update/version_file.h"

namespace selk {
namespace {

// Loads the whole version block of a file once and answers lookups from it. Empty data stands for
// any failure, be it a missing file, no resource or a failed read, and both lookups check for it
// first.
struct VersionResource {
    std::vector<char> data;

    explicit VersionResource(const std::wstring& file) {
        // The size function demands this output although it carries no information.
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
        if (size == 0) return;
        data.resize(size);
        // The buffer already has its full size here, so it is emptied again to keep a failed read
        // from looking like a loaded block.
        if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) data.clear();
    }

    // The result points into data, so it is valid only while this object lives and data is
    // unchanged.
    const VS_FIXEDFILEINFO* fixed() {
        void* value = nullptr;
        UINT length = 0;
        // The path "\\" names the root block, which holds the fixed numbers. A shorter block than
        // the structure is rejected before the cast.
        if (data.empty() || !VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }

    std::string text(const wchar_t* name) {
        void* value = nullptr;
        UINT length = 0;
        // Only the string table with this key is searched. If the resource were built under
        // another key, every text would come back empty and the comparisons would fail.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
        if (data.empty() || !VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0) return {};
        return narrow(static_cast<const wchar_t*>(value));
    }
};

TEST(UpdateProgramVersion, TheProgramCarriesTheBuildsVersion) {
    const std::string file = SELK_PROGRAM_FILE;
    VersionResource resource(widen(file));
    ASSERT_FALSE(resource.data.empty()) << file << " has no version resource";
    const VS_FIXEDFILEINFO* fixed = resource.fixed();
    ASSERT_NE(fixed, nullptr);
    const ProgramVersion version = programVersion();
    // Each 32-bit half packs two numbers. Version 1.3.0 has 0x00010003 in the MS half, giving 1
    // and 3, and the patch 0 in the high word of the LS half.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), version.major);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), version.minor);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), version.patch);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(resource.text(L"FileVersion"), programVersionText());
    EXPECT_EQ(resource.text(L"ProductVersion"), programVersionText());
    EXPECT_EQ(resource.text(L"ProductName"), "Selk IRC");
    EXPECT_EQ(resource.text(L"FileDescription"), "Selk IRC");
    EXPECT_EQ(resource.text(L"OriginalFilename"), "Selk.exe");
    EXPECT_EQ(resource.text(L"LegalCopyright"), "© 2026 проект Selk IRC");

    // A version file announcing this very version is no update.
    EXPECT_FALSE(announcesNewer("version=" + resource.text(L"FileVersion"), version));
}

}  // namespace
}  // namespace selk
