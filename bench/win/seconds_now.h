// The benchmarks' clock: seconds from the performance counter. Header only, so the
// start-up launcher, built alone by bench/startup.sh, takes it too.
#pragma once

#include <windows.h>

inline double secondsNow() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER at;
    QueryPerformanceCounter(&at);
    return static_cast<double>(at.QuadPart) / static_cast<double>(frequency.QuadPart);
}
