#pragma once
// Time and peak memory of one piece of work in a benchmark's own process:
// the working set sampled every millisecond by a second thread while the
// work runs (under Wine PrivateUsage and PagefileUsage stay fixed, while
// WorkingSetSize follows what the process holds).
#ifndef PSAPI_VERSION
#define PSAPI_VERSION 2
#endif
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <functional>
#include <thread>

namespace benchmem {

constexpr double MB = 1024.0 * 1024.0;

inline double Seconds()
{
    LARGE_INTEGER Frequency, Now;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Now);
    return static_cast<double>(Now.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

inline SIZE_T MemoryBytes()
{
    PROCESS_MEMORY_COUNTERS M{};
    M.cb = sizeof M;
    GetProcessMemoryInfo(GetCurrentProcess(), &M, sizeof M);
    return M.WorkingSetSize;
}

// The work's time and the highest working set above the one before it.
struct TMeasured {
    double Seconds;
    double PeakMB;
};

inline TMeasured Measure(const std::function<void()>& Work)
{
    const SIZE_T Base = MemoryBytes();
    std::atomic<bool> Done{false};
    std::atomic<SIZE_T> Peak{Base};
    std::thread Sampler([&] {
        while (!Done) {
            const SIZE_T Now = MemoryBytes();
            if (Now > Peak)
                Peak = Now;
            Sleep(1);
        }
    });
    const double T0 = Seconds();
    Work();
    const double T1 = Seconds();
    const SIZE_T Now = MemoryBytes();
    if (Now > Peak)
        Peak = Now;
    Done = true;
    Sampler.join();
    return TMeasured{T1 - T0, static_cast<double>(Peak - Base) / MB};
}

}   // namespace benchmem
