#pragma once
// The heap as a benchmark sees it: the bytes held (usable size of each
// block) and the most held since the last ResetHeapPeak, counted by the
// replaced allocation functions of CountedHeap.cpp. Linking that file into
// a benchmark replaces them for the whole program.

long long HeapBytes();
long long HeapPeakBytes();
void ResetHeapPeak();
