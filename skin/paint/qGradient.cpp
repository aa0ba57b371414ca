/*
 * Paints gradient bands into a rectangle of a bitmap. PaintGradient clips the rectangle to the
 * bitmap and picks a painter by the first band's Mode: top to bottom, left to right, or corners to
 * centre (Windows only). The two straight painters give each band its Percent of the rectangle,
 * and the last band takes what remains. TColorRamp steps each channel from Color1 to Color2, and
 * computed pixels are repeated by row fills or row copies.
 */
#include "skin/paint/qGradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>


#ifdef _WIN32
#include <windows.h>
#endif

// TColor holds red in its low byte, then green, then blue: 0x00FF8000 gives R 0x00, G 0x80 and B
// 0xFF.
void ColorToBGR(TColor Color, Byte& B, Byte& G, Byte& R)
{
    const auto c = static_cast<std::uint32_t>(Color);
    R = static_cast<Byte>(c & 0xFF);
    G = static_cast<Byte>((c >> 8) & 0xFF);
    B = static_cast<Byte>((c >> 16) & 0xFF);
}

namespace {

// A colour moving from one value to another, one step per pixel, each
// channel rounded to the nearest integer (halves to even).
class TColorRamp {
public:
    TColorRamp(TColor From, TColor To, int Steps)
    {
        Byte b, g, r, b2, g2, r2;
        ColorToBGR(From, b, g, r);
        ColorToBGR(To, b2, g2, r2);
        FStart = {double(b), double(g), double(r)};
        // Steps is the pixel distance between the two ends, and both ends are reached: step 0
        // gives From and step Steps gives To. Callers build a ramp only for spans with Steps above
        // 0.
        FStep = {(double(b2) - b) / Steps, (double(g2) - g) / Steps, (double(r2) - r) / Steps};
    }
    void Put(Byte* Pixel, int Step) const
    {
        for (int c = 0; c < 3; ++c) {
            const double v = std::nearbyint(FStart[c] + FStep[c] * Step);
            Pixel[c] = static_cast<Byte>(std::clamp(v, 0.0, 255.0));
        }
    }

private:
    std::array<double, 3> FStart{};
    std::array<double, 3> FStep{};
};

// Pixels [From, To] of a row := the colour of pixel From (already set): a
// 24-bit row by copies of what is already filled, doubling each time; a
// 32-bit row pixel by pixel, keeping each pixel's fourth byte.
void FillRowFromFirst(Byte* Row, int From, int To, int Bpp)
{
    if (To <= From)
        return;
    Byte* first = Row + From * Bpp;
    if (Bpp == 3) {
        const std::size_t total = static_cast<std::size_t>(To - From + 1) * 3;
        std::size_t done = 3;
        // Each pass copies at most what is already filled, so source and target never overlap: for
        // 5 pixels (15 bytes) the passes copy 3, 6 and 3 bytes.
        while (done < total) {
            const std::size_t n = std::min(done, total - done);
            std::memcpy(first + done, first, n);
            done += n;
        }
        return;
    }
    for (Byte* p = first + Bpp; p <= Row + To * Bpp; p += Bpp)
        std::memcpy(p, first, 3);
}

void PaintTopToBottom(TBitmap* Bmp, const TRect& R, const TqGradArray& Bands, int Offset)
{
    const int lastRow = std::min<int>(R.bottom, Bmp->Height()) - 1;
    const int lastCol = std::min<int>(R.right, Bmp->Width()) - 1;
    const int bpp = Bmp->BytesPerPixel();
    if (lastCol < R.left)
        return;
    const TBitmapRows rows = Bmp->Rows();
    // The first band starts Offset rows below the top. Each band spans its Percent of Offset plus
    // the height. With top 0, height 100, Offset 0 and bands of 30 and any, the rows are 0 to 30,
    // then 30 to the last row; the later band overwrites the shared row.
    int e = R.top + Offset;
    for (std::size_t i = 0; i < Bands.size(); ++i) {
        const TqGradient& band = Bands[i];
        const int s = e;
        if (i + 1 == Bands.size())
            e = lastRow;
        else
            e = std::min(static_cast<int>(s + static_cast<Int64>(band.Percent) * (Offset + RectHeight(R)) / 100), lastRow);
        // A band with no rows draws nothing. When that band is the last, the earlier bands have
        // already reached lastRow.
        if (e <= s) {
            if (i + 1 == Bands.size())
                break;
            continue;
        }
        // One colour a row: computed once, then the row filled with it.
        const TColorRamp ramp(band.Color1, band.Color2, e - s);
        // Rows above the bitmap still count as ramp steps, so the visible rows keep the colours
        // they would have in a taller rectangle.
        for (int y = std::max(s, 0); y <= e; ++y) {
            Byte* row = rows[y];
            ramp.Put(row + R.left * bpp, y - s);
            FillRowFromFirst(row, R.left, lastCol, bpp);
        }
    }
}

void PaintLeftToRight(TBitmap* Bmp, const TRect& R, const TqGradArray& Bands)
{
    const int lastCol = std::min<int>(R.right, Bmp->Width()) - 1;
    const int bpp = Bmp->BytesPerPixel();
    if (R.bottom <= R.top || lastCol < 0)
        return;
    // Every row is the same: the first is painted band by band, marking the
    // pixels it writes; the others copy those pixels from it.
    std::vector<bool> written(static_cast<std::size_t>(lastCol) + 1, false);
    const TBitmapRows rows = Bmp->Rows();
    Byte* first = rows[R.top];
    int l = R.left;
    for (std::size_t i = 0; i < Bands.size(); ++i) {
        const TqGradient& band = Bands[i];
        const int j = l;
        if (i + 1 == Bands.size())
            l = lastCol;
        else
            l = std::min(static_cast<int>(j + std::nearbyint(double(band.Percent) * RectWidth(R) / 100)), lastCol);
        // A band whose width rounds to no columns draws nothing, and the next band starts where it
        // ended.
        if (l <= j)
            continue;
        const TColorRamp ramp(band.Color1, band.Color2, l - j);
        for (int x = std::max(j, 0); x <= l; ++x) {
            ramp.Put(first + x * bpp, x - j);
            written[x] = true;
        }
    }
    // Each run of written columns is copied down in one memcpy for 24-bit rows, and three bytes a
    // pixel for 32-bit rows, which keeps each fourth byte. Columns no band wrote are left as they
    // were.
    for (int x = 0; x <= lastCol;) {
        if (!written[x]) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 <= lastCol && written[end + 1])
            ++end;
        for (int y = R.top + 1; y < R.bottom; ++y) {
            Byte* row = rows[y];
            if (bpp == 3)
                std::memcpy(row + x * 3, first + x * 3, static_cast<std::size_t>(end - x + 1) * 3);
            else
                for (int c = x; c <= end; ++c)
                    std::memcpy(row + c * bpp, first + c * bpp, 3);
        }
        x = end + 1;
    }
}

#ifdef _WIN32
void PaintCornersAndCentre(TBitmap* Bmp, const TRect& R, const TqGradArray& Bands)
{
    // Vertex 1 is the centre, and each triangle joins it to one side: top (0,1,2), right (1,2,3),
    // left (0,1,4) and bottom (4,1,3).
    const POINT points[5] = {
        {R.left, R.top},
        {R.left + RectWidth(R) / 2, R.top + RectHeight(R) / 2},
        {R.right, R.top},
        {R.right, R.bottom},
        {R.left, R.bottom},
    };
    TRIVERTEX v[5]{};
    TColor color = Bands[0].Color1;
    for (std::size_t i = 0; i < 5; ++i) {
        if (i < Bands.size())
            color = Bands[i].Color1;   // a missing band keeps the vertex before it
        Byte b, g, r;
        ColorToBGR(color, b, g, r);
        // GradientFill reads 16-bit channels, so each byte moves to the high byte: 0x80 becomes
        // 0x8000.
        v[i] = TRIVERTEX{points[i].x, points[i].y, static_cast<COLOR16>(r << 8), static_cast<COLOR16>(g << 8),
                         static_cast<COLOR16>(b << 8), 0};
    }
    GRADIENT_TRIANGLE triangles[4] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
    GradientFill(Bmp->Canvas()->Handle(), v, 5, triangles, 4, GRADIENT_FILL_TRIANGLE);
}
#endif

}   // namespace

void PaintGradient(TBitmap* Bmp, TRect R, const TqGradArray& Bands, int Offset)
{
    // The rectangle is clipped first, so the painters' row and column bounds lie within the
    // bitmap.
    R.right = std::min<int>(R.right, Bmp->Width());
    R.bottom = std::min<int>(R.bottom, Bmp->Height());
    R.left = std::max<int>(R.left, 0);
    R.top = std::max<int>(R.top, 0);
    if (Bands.empty() || Bmp->Empty())
        return;
    // Only the top-to-bottom painter uses Offset. A Mode other than 0 or 1 (or 2 on Windows)
    // paints nothing.
    switch (Bands[0].Mode) {
    case 0:
        PaintTopToBottom(Bmp, R, Bands, Offset);
        break;
    case 1:
        PaintLeftToRight(Bmp, R, Bands);
        break;
#ifdef _WIN32
    case 2:
        PaintCornersAndCentre(Bmp, R, Bands);
        break;
#endif
    default:
        break;
    }
}
