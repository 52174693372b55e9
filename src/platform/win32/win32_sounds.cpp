#include "platform/win32/win32_sounds.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/win32/wide.h"

namespace selk {

void Win32Sounds::play(std::string_view name) {
    if (name.empty()) return;
    std::wstring alias = widen(name);
    // Never the default beep for a missing name, never a wait for a busy device.
    const DWORD flags = SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;
    if (!PlaySoundW(alias.c_str(), nullptr, flags | SND_APPLICATION)) PlaySoundW(alias.c_str(), nullptr, flags);
}

}  // namespace selk
