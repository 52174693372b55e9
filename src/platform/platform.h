#pragma once
#include "platform/clock.h"
#include "platform/codepages.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/resources.h"

namespace selk {

// The seam between the portable core and the system. Each build links its own
// platform(): the Windows program's holds the Win32 implementations, the native
// build's the native ones (platform/native/native_platform.cpp). Tests replace
// members with the in-memory ones of tests/doubles/memory_platform.h.
struct Platform {
    Clock* clock = nullptr;
    CodePages* codePages = nullptr;
    Files* files = nullptr;
    Resources* resources = nullptr;
    MessageBoxes* messageBoxes = nullptr;
    Folders* folders = nullptr;
    Crypto* crypto = nullptr;
};

Platform& platform();

}  // namespace selk
