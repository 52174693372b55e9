#pragma once
#include "platform/clock.h"
#include "platform/codepages.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/resources.h"

namespace selk {

// The seam between the portable core and the system. The Windows program fills it
// with the Win32 implementations at start-up; natively it starts with the native
// ones (iconv, POSIX files, the built-in resource tables) and tests replace members
// with the in-memory ones of platform/memory.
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
