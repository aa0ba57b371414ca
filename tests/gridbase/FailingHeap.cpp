// Replaced allocation functions of the gridbase test program: see
// FailingHeap.h.
#include "tests/gridbase/FailingHeap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before the failing one; a negative value disarms it. With Index 2, calls see 2,
// 1, then 0, and the third allocation throws.
std::atomic<long long> Countdown{-1};
std::atomic<bool> Failed{false};
std::atomic<long long> Blocks{0};

} // namespace

void FailAllocation(long long Index)
{
    Failed = false;
    Countdown = Index;
}

bool AllocationFailed() { return Failed.load(); }

long long HeapBlocks() { return Blocks.load(); }

void* operator new(std::size_t Size)
{
    // The decrement past zero leaves -1, so later calls skip the check and each arming fails only
    // once.
    if (Countdown.load() >= 0 && Countdown.fetch_sub(1) == 0) {
        Failed = true;
        throw std::bad_alloc();
    }
    // A zero-size request asks for one byte, so a null from malloc only ever means real failure.
    void* P = std::malloc(Size == 0 ? 1 : Size);
    if (P == nullptr)
        throw std::bad_alloc();
    ++Blocks;
    return P;
}

void operator delete(void* P) noexcept
{
    if (P == nullptr)
        return;
    --Blocks;
    std::free(P);
}

// The sized form forwards so every release updates Blocks in one place.
void operator delete(void* P, std::size_t) noexcept { operator delete(P); }
