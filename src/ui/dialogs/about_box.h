#pragma once
// The about box (8193): "закрыть" and Cancel close it, "Страница" opens the
// maker's web page (options.website) maximised and closes it.
#include <windows.h>

namespace selk {

int runAboutBox(HWND owner);

}  // namespace selk
