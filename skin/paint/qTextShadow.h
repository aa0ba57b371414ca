#pragma once
// The soft shadow of a text: the text's shape (the pixels of a mask whose
// first byte is not 0) blurred in passes into a buffer of levels, then the
// shadow colour laid over a picture by those levels. Works on the pixel rows
// of the bitmap alone, so it also runs in the host tree.

#include <cstddef>
#include <vector>

#include "framework/Bitmap.h"

// The room a shadow needs around its text when measured: TopLeft =
// min(0, Distance - BlurCount) (at most 0), RightBottom = max(0, Distance +
// BlurCount) (at least 0).
void ShadowMargins(int Distance, int BlurCount, int& TopLeft, int& RightBottom);

// The blur levels of a W x H picture, kept with a frame of one cell that
// stays 0: (W + 2) x (H + 2) bytes. The store grows (to twice the size
// asked for) and never shrinks.
class TqBlurBuffer {
public:
    // Blurs the shape of Mask Passes times. In each pass the shape is
    // stamped again (255), then every inner cell, row by row and left to
    // right, becomes the sum of its four neighbours shifted right by 2, in
    // place (left and upper neighbours already hold this pass's values).
    void Blur(TBitmap& Mask, int Passes);
    // The level of pixel (X, Y) of the last blur.
    Byte Level(int X, int Y) const { return FBytes[Index(X + 1, Y + 1)]; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    std::size_t Allocated() const { return FBytes.size(); }

private:
    std::size_t Index(int Col, int Row) const
    {
        return static_cast<std::size_t>(Row) * static_cast<std::size_t>(FWidth + 2) + static_cast<std::size_t>(Col);
    }

    std::vector<Byte> FBytes;
    int FWidth = 0;
    int FHeight = 0;
};

// Lays Shadow (an RGB colour) over the pixels of Picture (24 or 32 bits, the
// blur's size) by the levels L of Blur: over what Picture holds when
// OverPicture, each channel c := (c * (255 - L) + s * L) shr 8; else over
// Background (RGB): (s * L + (255 - L) * b) shr 8.
void ComposeShadow(TBitmap& Picture, const TqBlurBuffer& Blur, TColor Shadow, bool OverPicture, TColor Background);
