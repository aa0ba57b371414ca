#pragma once
// Reading back a bitmap's pixels straight from its memory (not through GDI,
// which may be what a test checks): one pixel (and setting one), hashes of all of them for
// goldens, the count of one colour. Needs no window, so the host tree's tests
// use it too.

#include <algorithm>
#include <cstdint>

#include "framework/Bitmap.h"

namespace pixels {

// The colour of pixel (X, Y) as a TColor (red in the low byte).
inline TColor PixelAt(TBitmap& B, int X, int Y)
{
    const Byte* p = B.ScanLine(Y) + X * B.BytesPerPixel();
    return RGBToColor(p[2], p[1], p[0]);
}

// Sets pixel (X, Y) to Color (a TColor, red in the low byte).
inline void PutPixel(TBitmap& B, int X, int Y, TColor Color)
{
    Byte* p = B.ScanLine(Y) + X * B.BytesPerPixel();
    p[0] = static_cast<Byte>(Color >> 16);
    p[1] = static_cast<Byte>(Color >> 8);
    p[2] = static_cast<Byte>(Color);
}

// 64-bit FNV-1a over the bytes of every row's pixels (the rows' padding left
// out): a picture's golden value where a stored picture would be too large.
inline std::uint64_t PixelHash(TBitmap& B)
{
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < B.Height(); ++y) {
        const Byte* row = B.ScanLine(y);
        for (int i = 0; i < B.Width() * B.BytesPerPixel(); ++i) {
            h ^= row[i];
            h *= 1099511628211ull;
        }
    }
    return h;
}

// The same FNV-1a steps over the colours of R, one TColor a step (so that it
// does not depend on the bitmap's pixel format): the combo box's goldens hold
// this value.
inline std::uint64_t ColourHash(TBitmap& B, const TRect& R)
{
    std::uint64_t h = 1469598103934665603ull;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x) {
            h ^= PixelAt(B, x, y);
            h *= 1099511628211ull;
        }
    return h;
}

// Pixels of R (the whole of A by default) whose colour differs between A and
// B, which are at least as large.
inline int DifferentPixels(TBitmap& A, TBitmap& B, TRect R = Rect(0, 0, -1, -1))
{
    if (R.right < 0)
        R = Rect(0, 0, A.Width(), A.Height());
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            n += PixelAt(A, x, y) != PixelAt(B, x, y);
    return n;
}

// Whether A and B have the same size and the same colour in every pixel.
inline bool SameColours(TBitmap& A, TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (PixelAt(A, x, y) != PixelAt(B, x, y))
                return false;
    return true;
}

// Pixels of R (the part inside the bitmap) of exactly Color; the high byte
// of Color is not a colour and is left out.
inline int CountColor(TBitmap& B, const TRect& R, TColor Color)
{
    const TColor colour = static_cast<TColor>(Color & 0xFFFFFF);
    int n = 0;
    for (int y = std::max<int>(0, R.top); y < std::min<int>(B.Height(), R.bottom); ++y)
        for (int x = std::max<int>(0, R.left); x < std::min<int>(B.Width(), R.right); ++x)
            n += PixelAt(B, x, y) == colour;
    return n;
}

// The same over the whole bitmap.
inline int CountColor(TBitmap& B, TColor Color) { return CountColor(B, Rect(0, 0, B.Width(), B.Height()), Color); }

}   // namespace pixels
