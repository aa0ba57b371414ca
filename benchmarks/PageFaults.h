#pragma once
// The page faults of the benchmark's own process: the first touch of memory
// that the process has not used yet (a new DIB section, a large new heap
// block) costs a fault a page, under Wine here more than drawing the
// pixels of that memory. A count that the machine's load does not move.
//
// Wine's process counters leave PageFaultCount at 0, and a file opened
// through Wine is opened by its server (its /proc/self is the server's), so
// the count is Linux's own: getrusage(RUSAGE_SELF) called with the syscall
// instruction, which Wine leaves to Linux. Its minor faults count every
// thread of the process.
#include <cstddef>

namespace benchfaults {

// The process's minor page faults so far; -1 where they cannot be read.
inline long long PageFaults()
{
#if defined(__x86_64__)
    // struct rusage of x86-64 Linux: two timevals (four 64-bit words), then
    // maxrss, ixrss, idrss, isrss, minflt, ... (fourteen 64-bit words).
    long long usage[18] = {};
    long long result = 0;
    constexpr long long GetRUsage = 98;
    constexpr long long RUsageSelf = 0;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(GetRUsage), "D"(RUsageSelf), "S"(usage)
                 : "rcx", "r11", "memory");
    return result == 0 ? usage[8] : -1;
#else
    return -1;
#endif
}

// The page faults of Runs runs of Work, per run (-1 when they cannot be
// read).
template <class F>
double FaultsPerRun(int Runs, F Work)
{
    const long long before = PageFaults();
    for (int i = 0; i < Runs; ++i)
        Work(i);
    const long long after = PageFaults();
    return before < 0 || after < 0 ? -1.0 : static_cast<double>(after - before) / Runs;
}

}   // namespace benchfaults
