#pragma once
// The system's folder browser, opened on a folder and giving back a whole path.
#include <windows.h>

#include <string>

namespace selk {

struct BrowsedFolder {
    enum class Outcome { chosen, cancelled, unusable } outcome = Outcome::cancelled;
    std::wstring path;   // the chosen folder's full path
};

// File-system folders only. start (a full path; may be empty or gone) is the
// folder shown selected when the browser opens. A choice that has no path within
// the system's path limit, or none at all, is unusable: never a cut path.
BrowsedFolder browseForFolder(HWND owner, const std::wstring& title, const std::wstring& start);

}  // namespace selk
