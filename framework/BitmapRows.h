#pragma once
// The rows of a bitmap's pixels for a walk over many of them, as one
// pointer and the step from a row to the next: TBitmap::Rows() finishes
// the pending drawing once for the whole walk, where each ScanLine call
// finishes it again (under Wine that also pushes every window's pending
// pixels to the display, a round trip to it each time).

#include <cstddef>

#include "framework/Types.h"

struct TBitmapRows {
    Byte* Top = nullptr;          // row 0
    std::ptrdiff_t Step = 0;      // bytes from a row to the next one down
    // Row Row (0 = top); not checked against the bitmap's height.
    Byte* operator[](int Row) const { return Top + Row * Step; }
};
