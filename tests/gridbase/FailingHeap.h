#pragma once
// The gridbase test program's allocation functions: they count the blocks
// held and can be made to fail once, so that tests see what an operation
// leaves behind when memory runs out in the middle of it.

// The allocation Index from now on (0: the next one) throws
// std::bad_alloc; a negative Index fails none. One failure per arming.
void FailAllocation(long long Index);
// Whether the failure armed last has happened.
bool AllocationFailed();
// The number of blocks held from operator new.
long long HeapBlocks();
