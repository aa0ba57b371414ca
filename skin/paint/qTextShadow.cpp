// The blur and the composition of text shadows.
#include "skin/paint/qTextShadow.h"

#include <algorithm>
#include <cstring>

// For example, Distance 2 and BlurCount 4 give TopLeft = min(0, -2) = -2 and RightBottom = max(0,
// 6) = 6.
void ShadowMargins(int Distance, int BlurCount, int& TopLeft, int& RightBottom)
{
    TopLeft = std::min(0, Distance - BlurCount);
    RightBottom = std::max(0, Distance + BlurCount);
}

void TqBlurBuffer::Blur(TBitmap& Mask, int Passes)
{
    // Negative sizes count as 0, which leaves a 2 x 2 frame of zeros.
    FWidth = std::max(0, Mask.Width());
    FHeight = std::max(0, Mask.Height());
    const std::size_t size = static_cast<std::size_t>(FWidth + 2) * static_cast<std::size_t>(FHeight + 2);
    if (FBytes.size() < size)
        FBytes.resize(size * 2);
    // Only the cells this blur's Index can reach are cleared. Bytes beyond them keep older values
    // unread.
    std::memset(FBytes.data(), 0, size);
    // The cells of the shape, found once and stamped in every pass.
    std::vector<std::size_t> shape;
    const int step = Mask.BytesPerPixel();
    const TBitmapRows rows = Mask.Rows();
    for (int y = 0; y < FHeight && FWidth > 0; ++y) {
        const Byte* row = rows[y];
        for (int x = 0; x < FWidth; ++x)
            if (row[static_cast<std::size_t>(x) * static_cast<std::size_t>(step)] != 0)
                shape.push_back(Index(x + 1, y + 1));
    }
    const std::size_t stride = static_cast<std::size_t>(FWidth + 2);
    Byte* cells = FBytes.data();
    for (int pass = 0; pass < Passes; ++pass) {
        // Restamping keeps the shape at 255 in every pass, so the blur spreads outward instead of
        // fading.
        for (std::size_t i : shape)
            cells[i] = 255;
        for (int y = 1; y <= FHeight; ++y) {
            Byte* cell = cells + Index(1, y);
            for (int x = 0; x < FWidth; ++x, ++cell)
                *cell = static_cast<Byte>((cell[-static_cast<std::ptrdiff_t>(stride)] + cell[stride] + cell[-1] + cell[1]) >> 2);
        }
    }
}

void ComposeShadow(TBitmap& Picture, const TqBlurBuffer& Blur, TColor Shadow, bool OverPicture, TColor Background)
{
    // Only the part where picture and blur overlap is changed.
    const int w = std::min(Picture.Width(), Blur.Width());
    const int h = std::min(Picture.Height(), Blur.Height());
    const int step = Picture.BytesPerPixel();
    // Blue, green, red: the order of the pixel bytes.
    const unsigned s[3] = {(Shadow >> 16) & 0xFFu, (Shadow >> 8) & 0xFFu, Shadow & 0xFFu};
    const unsigned b[3] = {(Background >> 16) & 0xFFu, (Background >> 8) & 0xFFu, Background & 0xFFu};
    const TBitmapRows rows = Picture.Rows();
    for (int y = 0; y < h; ++y) {
        Byte* p = rows[y];
        for (int x = 0; x < w; ++x, p += step) {
            const unsigned level = Blur.Level(x, y);
            for (int c = 0; c < 3; ++c) {
                const unsigned under = OverPicture ? p[c] : b[c];
                // Dividing by 256 rather than 255 lowers values slightly. Level 0 turns 200 into
                // 199, and level 255 turns shadow 255 into 254.
                p[c] = static_cast<Byte>((under * (255 - level) + s[c] * level) >> 8);
            }
        }
    }
}
