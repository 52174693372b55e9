#include "app/message_loop.h"

#include <windows.h>

#include "app/main_window.h"

namespace selk {

int runMessageLoop() {
    MSG msg{};
    // GetMessage gives -1 only for a bad window handle, which a null filter cannot
    // be; stopping there rather than spinning is the safe reading.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        HACCEL table = mainWindow().accelerators;
        if (table && TranslateAcceleratorW(msg.hwnd, table, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace selk
