// The whole-row pixel primitives against their per-pixel formulas over every
// input that matters: each (pixel value, percent, colour value) of a tint,
// each (source, destination) pair of a transparent blend, and gradients of
// hostile bands painted row by row against the same bands painted pixel by
// pixel. A single differing pixel would change a stored picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "skin/model/qConst.h"
#include "skin/paint/qGradient.h"
#include "skin/model/qMaskData.h"
#include "skin/paint/zqPixelOps.h"

namespace {

// Rounds to the nearest integer with std::nearbyint, which in the default rounding mode sends
// halves to the even neighbour (127.5 gives 128, 126.5 gives 126), then clamps to 0..255, so the
// expected values follow the same tie rule the primitives must match.
Byte RoundedChannel(double V) { return static_cast<Byte>(std::clamp(static_cast<int>(std::nearbyint(V)), 0, 255)); }

// Pixel x of row 0 carries (x, 255 - x, x xor $A5) in its three bytes, so
// that each channel sees every value and a mixed-up channel shows.
Byte Probe(int X, int Channel)
{
    // Values stay in byte range for X in 0..255, which is why callers mask with & 255; for X =
    // 0x10 the three channels are 0x10, 0xEF and 0xB5.
    return static_cast<Byte>(Channel == 0 ? X : Channel == 1 ? 255 - X : X ^ 0xA5);
}

// Both rows get the same probe pattern, so a tint covering rows 0 and 1 can be checked against the
// same formula on each row.
std::unique_ptr<TBitmap> ProbeRow(TPixelFormat Format)
{
    auto b = std::make_unique<TBitmap>(256, 2, Format);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 256; ++x) {
            // Pixels are addressed through BytesPerPixel, so one loop fills both 24-bit and 32-bit
            // rows.
            Byte* p = b->ScanLine(y) + x * b->BytesPerPixel();
            for (int i = 0; i < 3; ++i)
                p[i] = Probe(x, i);
            // The fourth byte of a 32-bit pixel gets x * 7 wrapped to a byte (x = 40 gives 280,
            // stored as 24), a marker the tint must leave as it is.
            if (b->BytesPerPixel() == 4)
                p[3] = static_cast<Byte>(x * 7);
        }
    // The caller owns the bitmap and copies it with Assign for each case, so a tint never builds
    // on an earlier one.
    return b;
}

} // namespace

// Tints the whole 256 x 2 probe bitmap for each percent from 0 to 100 and each colour value, then
// checks every byte; percent weights the pixel and 100 - percent the colour, so percent 40, pixel
// 200 and colour 50 give (8000 + 3000) / 100 = 110.
TEST(PixelOpsExact, TintEqualsItsRoundedFormulaForEveryValuePercentAndColour)
{
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const int bpp = format == TPixelFormat::pf24bit ? 3 : 4;
        // Built once per format; each tint below works on a fresh copy of it.
        auto base = ProbeRow(format);
        for (int percent = 0; percent <= 100; ++percent)
            for (int c = 0; c < 256; ++c) {
                // Blue, green and red of the colour differ, as the pixel's do.
                const Byte bgr[3] = {static_cast<Byte>(c), static_cast<Byte>(c ^ 0x3C), static_cast<Byte>(255 - c)};
                TBitmap b;
                b.Assign(base.get());
                // RGBToColor takes red, green and blue in that order, so bgr[2] is red and byte 0
                // of the pixel is compared with bgr[0], the blue value.
                TintRect(&b, Rect(0, 0, 255, 1), percent, RGBToColor(bgr[2], bgr[1], bgr[0]));
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 256; ++x) {
                        const Byte* p = b.ScanLine(y) + x * bpp;
                        for (int i = 0; i < 3; ++i) {
                            // Channel i of the pixel is mixed with bgr[i], the same channel of the
                            // colour, so a swapped channel fails here.
                            const Byte want = RoundedChannel((percent * Probe(x, i) + (100 - percent) * bgr[i]) / 100.0);
                            // FAIL returns from the test body, so the run stops at the first
                            // differing byte instead of reporting millions of them.
                            if (p[i] != want)
                                FAIL() << bpp * 8 << "-bit, percent " << percent << ", colour byte " << int(bgr[i])
                                       << ", pixel byte " << int(Probe(x, i)) << " (channel " << i << "): "
                                       << int(p[i]) << " instead of " << int(want);
                        }
                        // Only the three colour bytes may change; the fourth byte must keep its x
                        // * 7 marker.
                        if (bpp == 4 && p[3] != static_cast<Byte>(x * 7))
                            FAIL() << "percent " << percent << " changed the fourth byte of pixel " << x;
                    }
            }
    }
}

// The rectangle counts its right and bottom edges as inside. The cases are a small inner area, one
// that reaches past the bitmap and must be clipped, the single pixel (5,5), an inverted one that
// tints nothing, and a whole-bitmap tint at percent 100, which must leave every byte as it was.
TEST(PixelOpsExact, TintTouchesOnlyItsIncludedRectangle)
{
    struct Case {
        TRect R;
        int Percent;
    };
    const Case cases[] = {
        {Rect(3, 2, 9, 5), 0}, {Rect(3, 2, 9, 5), 40}, {Rect(-4, -4, 30, 30), 0}, {Rect(5, 5, 5, 5), 0},
        {Rect(6, 0, 5, 9), 0},   // right before left: nothing
        {Rect(0, 0, 15, 11), 100},
    };
    for (const Case& c : cases)
        for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
            TBitmap b(16, 12, format);
            const int bpp = b.BytesPerPixel();
            // Every byte, the fourth included, gets (byte index * 13 + y * 29) wrapped to a byte,
            // so neighbouring bytes differ and a shifted write shows.
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16 * bpp; ++x)
                    b.ScanLine(y)[x] = static_cast<Byte>(x * 13 + y * 29);
            TintRect(&b, c.R, c.Percent, RGBToColor(10, 200, 90));
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x)
                    for (int i = 0; i < bpp; ++i) {
                        // Recomputes the byte's starting value from the same formula: byte index
                        // 20 of row 3 gives 260 + 87 = 347, stored as 91.
                        const int old = static_cast<Byte>((x * bpp + i) * 13 + y * 29);
                        // Inclusive bounds on all four sides, matching Rect(5, 5, 5, 5) covering
                        // exactly one pixel and the inverted rectangle covering none.
                        const bool inside = x >= c.R.left && x <= c.R.right && y >= c.R.top && y <= c.R.bottom;
                        // RGBToColor(10, 200, 90) puts 90 in the blue byte, 200 in green and 10 in
                        // red.
                        const Byte colour = i == 0 ? 90 : i == 1 ? 200 : 10;
                        // The fourth byte of a 32-bit pixel is expected unchanged even inside the
                        // rectangle.
                        const int want = inside && i < 3
                                             ? RoundedChannel((c.Percent * old + (100 - c.Percent) * colour) / 100.0)
                                             : old;
                        ASSERT_EQ(b.ScanLine(y)[x * bpp + i], want)
                            << "rectangle (" << c.R.left << "," << c.R.top << ")-(" << c.R.right << "," << c.R.bottom
                            << ") percent " << c.Percent << ", " << bpp * 8 << "-bit, pixel " << x << "," << y
                            << " byte " << i;
                    }
        }
}

// Runs of every length from one pixel to past three 16-byte blocks, from
// each start within a block's period: the bytes a whole block does not
// cover are tinted like the others, and nothing outside the run changes.
TEST(PixelOpsExact, TintOfEveryRunLengthAndStartEqualsItsFormula)
{
    // Starts 0 to 15 and every width that fits in 64 pixels give runs that begin and end at every
    // offset within a 16-byte block, in both pixel sizes.
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit})
        for (int percent : {1, 37, 50, 99}) {
            TBitmap b(64, 2, format);
            const int bpp = b.BytesPerPixel();
            // A fixed value per byte, so the bitmap can be refilled and each byte's original
            // recomputed; in 24-bit, x = 1, y = 0, i = 2 gives 5 * 37 + 7 = 192.
            const auto old = [&](int X, int Y, int I) { return static_cast<Byte>((X * bpp + I) * 37 + Y * 101 + 7); };
            for (int left = 0; left < 16; ++left)
                for (int width = 1; left + width <= 64; ++width) {
                    // Refilled before each run because the previous run tinted part of it.
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < 64; ++x)
                            for (int i = 0; i < bpp; ++i)
                                b.ScanLine(y)[x * bpp + i] = old(x, y, i);
                    // Right edge left + width - 1 with inclusive bounds gives exactly width
                    // pixels; bottom 1 takes both rows.
                    TintRect(&b, Rect(left, 0, left + width - 1, 1), percent, RGBToColor(201, 14, 128));
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < 64; ++x)
                            for (int i = 0; i < bpp; ++i) {
                                const Byte colour = i == 0 ? 128 : i == 1 ? 14 : 201;
                                // Inside means within the run's columns and one of the three
                                // colour bytes; the fourth byte counts as outside.
                                const bool inside = x >= left && x < left + width && i < 3;
                                const Byte want = inside ? RoundedChannel((percent * old(x, y, i) +
                                                                           (100 - percent) * colour) / 100.0)
                                                         : old(x, y, i);
                                if (b.ScanLine(y)[x * bpp + i] != want)
                                    FAIL() << bpp * 8 << "-bit, percent " << percent << ", run of " << width
                                           << " from " << left << ": pixel " << x << "," << y << " byte " << i
                                           << " is " << int(b.ScanLine(y)[x * bpp + i]) << " instead of "
                                           << int(want);
                            }
                }
        }
}

// Source channels 0 and 2 carry x and channel 1 carries 255 - x, while destination channels 0 and
// 1 carry y and channel 2 carries 255 - y, so the 256 x 256 area holds each (source, destination)
// byte pair in each channel.
TEST(PixelOpsExact, TransparentBlendEqualsItsFormulaForEveryPairAndKeep)
{
    // Values used in turn and again, so that a remembered value of one Keep
    // never answers for another.
    const double keeps[] = {0.4, 0.5, 0.0, 1.0, 0.1, 0.3, 0.7, 0.9, 0.4, 0.25, 0.6, 0.8, 0.5, 0.2, 0.4};
    TBitmap src(256, 256, TPixelFormat::pf24bit);
    TBitmap dst0(256, 256, TPixelFormat::pf24bit);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            Byte* s = src.ScanLine(y) + x * 3;
            Byte* d = dst0.ScanLine(y) + x * 3;
            for (int i = 0; i < 3; ++i) {
                s[i] = static_cast<Byte>(i == 1 ? 255 - x : x);
                d[i] = static_cast<Byte>(i == 2 ? 255 - y : y);
            }
        }
    // One source pixel of the key colour: its destination stays.
    const TColor key = RGBToColor(7, 9, 11);
    // This pixel's bytes become blue 11, green 9 and red 7, exactly the key built by RGBToColor(7,
    // 9, 11).
    src.ScanLine(200)[0] = 11;
    src.ScanLine(200)[1] = 9;
    src.ScanLine(200)[2] = 7;
    for (double keep : keeps) {
        // A fresh destination for each Keep, copied from the unblended one.
        TBitmap dst;
        dst.Assign(&dst0);
        // The check below expects every pixel of the 256 x 256 destination to be blended from
        // Rect(0, 0, 255, 255) except the keyed one.
        BlendRectTransparent(&dst, 0, 0, key, keep, Rect(0, 0, 255, 255), &src);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const Byte* s = src.ScanLine(y) + x * 3;
                const Byte* d0 = dst0.ScanLine(y) + x * 3;
                const Byte* d = dst.ScanLine(y) + x * 3;
                // The only source pixel set to the key colour is (0, 200).
                const bool keyed = x == 0 && y == 200;
                for (int i = 0; i < 3; ++i) {
                    // Keep weights the destination: Keep 0 gives the source, Keep 1 the
                    // destination, and Keep 0.25 with source 200 and destination 100 gives 200 -
                    // 25 = 175.
                    const Byte want = keyed ? d0[i] : RoundedChannel(s[i] - keep * (s[i] - d0[i]));
                    if (d[i] != want)
                        FAIL() << "Keep " << keep << ", source " << int(s[i]) << ", destination " << int(d0[i])
                               << " (channel " << i << "): " << int(d[i]) << " instead of " << int(want);
                }
            }
    }
}

namespace {

// The gradient painted pixel by pixel, each pixel's colour computed on its
// own: the reference the row painter must equal.
void PutRamp(Byte* P, const TqGradient& Band, int Steps, int Step)
{
    // Step Step of Steps moves from Color1 toward Color2, dividing before multiplying so the
    // double result, and thus each rounded tie, matches the row painter; from 255 to 0 over 10
    // steps, step 5 gives 127.5, rounded to 128.
    Byte from[3];
    Byte to[3];
    ColorToBGR(Band.Color1, from[0], from[1], from[2]);
    ColorToBGR(Band.Color2, to[0], to[1], to[2]);
    for (int c = 0; c < 3; ++c) {
        const double v = std::nearbyint(from[c] + (double(to[c]) - from[c]) / Steps * Step);
        P[c] = static_cast<Byte>(std::clamp(v, 0.0, 255.0));
    }
}

// R is clipped with right and bottom as exclusive bounds (lastCol and lastRow are one less), and
// only the first band's Mode chooses the direction: 0 paints top to bottom, any other value paints
// left to right.
void ReferenceGradient(TBitmap* Bmp, TRect R, const TqGradArray& Bands, int Offset)
{
    R.right = std::min<int>(R.right, Bmp->Width());
    R.bottom = std::min<int>(R.bottom, Bmp->Height());
    R.left = std::max<int>(R.left, 0);
    R.top = std::max<int>(R.top, 0);
    const int bpp = Bmp->BytesPerPixel();
    const int lastCol = std::min<int>(R.right, Bmp->Width()) - 1;
    if (Bands[0].Mode == 0) {
        const int lastRow = std::min<int>(R.bottom, Bmp->Height()) - 1;
        // Offset moves the first band's start away from the top, and a negative Offset starts it
        // above the rectangle.
        int e = R.top + Offset;
        for (std::size_t i = 0; i < Bands.size(); ++i) {
            const int s = e;
            // A band ends Percent of (Offset + height) rows after its start, in 64-bit integer
            // arithmetic that truncates, capped at lastRow; the last band always runs to lastRow.
            // With Offset 0 and a height of 100, a 30 percent band from row 0 ends at row 30.
            e = i + 1 == Bands.size()
                    ? lastRow
                    : std::min(static_cast<int>(s + static_cast<Int64>(Bands[i].Percent) * (Offset + RectHeight(R)) / 100),
                               lastRow);
            // An empty or negative band paints nothing but keeps its end, so the next band starts
            // from there, possibly above the previous band's end.
            if (e <= s) {
                if (i + 1 == Bands.size())
                    break;
                continue;
            }
            // The end row e is painted with this band's end colour and then again with the next
            // band's start colour, since the next band starts at e; rows above 0 are skipped while
            // the ramp is still measured from s.
            for (int y = std::max(s, 0); y <= e; ++y)
                for (int x = R.left; x <= lastCol; ++x)
                    PutRamp(Bmp->ScanLine(y) + x * bpp, Bands[i], e - s, y - s);
        }
        return;
    }
    // Each row repeats the same column bands, starting at the clipped left edge; Offset plays no
    // part across.
    for (int y = R.top; y < R.bottom; ++y) {
        int l = R.left;
        for (std::size_t i = 0; i < Bands.size(); ++i) {
            const int j = l;
            // Across, a band's width is Percent of the rectangle's width rounded with nearbyint,
            // not truncated as the rows are: 30 percent of 100 columns is 30.
            l = i + 1 == Bands.size()
                    ? lastCol
                    : std::min(static_cast<int>(j + std::nearbyint(double(Bands[i].Percent) * RectWidth(R) / 100)), lastCol);
            if (l <= j)
                continue;
            // j can be below 0 after a negative band stepped back, so painting starts at column 0
            // while the ramp still counts from j.
            for (int x = std::max(j, 0); x <= l; ++x)
                PutRamp(Bmp->ScanLine(y) + x * bpp, Bands[i], l - j, x - j);
        }
    }
}

} // namespace

// PaintGradient and the reference run on copies of one patterned 38 x 30 bitmap and must agree on
// every byte, so pixels either leaves unpainted, and the fourth byte of 32-bit pixels, must also
// match.
TEST(PixelOpsExact, GradientRowsEqualThePixelByPixelGradient)
{
    struct Case {
        const char* Name;
        TqGradArray Bands;
        TRect R;
        int Offset;
    };
    const auto band = [](TColor A, TColor B, int Percent, int Mode) {
        TqGradient g;
        g.Color1 = A;
        g.Color2 = B;
        g.Percent = Percent;
        g.Mode = Mode;
        return g;
    };
    // In "empty rectangle" the left and right edges are equal, so lastCol falls below the left
    // edge and neither painter may touch a pixel.
    const Case cases[] = {
        {"one band down", {band(0xFFFFFF, 0x102030, 100, 0)}, Rect(0, 0, 37, 29), 0},
        {"three bands down, offset", {band(0xFF, 0xFF00, 30, 0), band(0xFF00, 0xFF0000, 30, 0), band(0x808080, 0, 40, 0)},
         Rect(2, 3, 35, 27), 5},
        {"down, partly outside", {band(0x00FF00, 0xFF00FF, 60, 0), band(0xFF00FF, 0x00FF00, 40, 0)}, Rect(-5, -7, 60, 50),
         0},
        {"down, negative offset", {band(0x123456, 0x654321, 50, 0), band(0xABCDEF, 0x000000, 50, 0)}, Rect(0, 4, 37, 29),
         -9},
        {"across", {band(0x0000FF, 0xFF0000, 50, 1), band(0xFF0000, 0x00FF00, 50, 1)}, Rect(1, 1, 36, 28), 0},
        {"across, partly outside", {band(0xFFFFFF, 0, 25, 1), band(0, 0xFFFFFF, 25, 1), band(0x7F7F7F, 0x3F3F3F, 50, 1)},
         Rect(-9, 2, 70, 90), 0},
        // Negative and empty bands step back over painted pixels and can
        // leave gaps in a row; the rows must show the same gaps.
        {"across, negative band", {band(0xFF, 0xFFFF, 60, 1), band(0xFF00, 0xFF, -90, 1), band(0xFF0000, 0x00FF00, 20, 1),
                                   band(0x0F0F0F, 0xF0F0F0, 30, 1)},
         Rect(4, 0, 38, 30), 0},
        {"across, zero band", {band(0xFF, 0xFFFF, 0, 1), band(0xFF00, 0xFF, 100, 1)}, Rect(0, 0, 38, 30), 0},
        {"down, negative band", {band(0xFF, 0xFFFF, 70, 0), band(0xFF00, 0xFF, -50, 0), band(0x00FF00, 0xFF0000, 50, 0)},
         Rect(0, 0, 38, 30), 3},
        {"empty rectangle", {band(0xFF, 0xFFFF, 100, 0)}, Rect(10, 10, 10, 20), 0},
    };
    for (const Case& c : cases)
        for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
            TBitmap got(38, 30, format);
            const int bpp = got.BytesPerPixel();
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 38 * bpp; ++x)
                    got.ScanLine(y)[x] = static_cast<Byte>(x * 31 + y * 17);
            // Copied before painting, so both painters start from identical bytes.
            TBitmap want;
            want.Assign(&got);
            PaintGradient(&got, c.R, c.Bands, c.Offset);
            ReferenceGradient(&want, c.R, c.Bands, c.Offset);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 38 * bpp; ++x)
                    ASSERT_EQ(got.ScanLine(y)[x], want.ScanLine(y)[x])
                        << c.Name << ", " << bpp * 8 << "-bit: pixel " << x / bpp << "," << y << " byte " << x % bpp;
        }
}

// Destination channels 0 and 2 carry x and channel 1 carries 255 - x, while source channels 0 and
// 1 carry y and channel 2 carries 255 - y, giving each byte pair per channel at each of 256
// levels.
TEST(PixelOpsExact, BlendEqualsItsFormulaForEveryPairAndLevel)
{
    // Destination byte x against source byte y in every channel; a width of
    // 255 pixels leaves a tail of bytes after the whole blocks of a row.
    TBitmap src(255, 256, TPixelFormat::pf24bit);
    TBitmap dst0(255, 256, TPixelFormat::pf24bit);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 255; ++x)
            for (int i = 0; i < 3; ++i) {
                dst0.ScanLine(y)[x * 3 + i] = static_cast<Byte>(i == 1 ? 255 - x : x);
                src.ScanLine(y)[x * 3 + i] = static_cast<Byte>(i == 2 ? 255 - y : y);
            }
    for (int level = 0; level < 256; ++level) {
        TBitmap dst;
        dst.Assign(&dst0);
        BlendBitmaps(&dst, &src, level, Point(0, 0), Rect(0, 0, 255, 256));
        for (int y = 0; y < 256; ++y)
            for (int b = 0; b < 255 * 3; ++b) {
                const int d = dst0.ScanLine(y)[b];
                const int s = src.ScanLine(y)[b];
                // Level weights the destination, rounding by adding 127 before the shift: level
                // 128, destination 200 and source 100 give (25600 + 12700 + 127) >> 8 = 150.
                const int want = (d * level + s * (255 - level) + 127) >> 8;
                if (dst.ScanLine(y)[b] != want)
                    FAIL() << "level " << level << ", destination " << d << ", source " << s << " (byte " << b
                           << " of row " << y << "): " << int(dst.ScanLine(y)[b]) << " instead of " << want;
            }
    }
}

// A masked copy (image row over mask row, the transparent colour showing
// the parent's picture or colour, or keeping the destination for a glyph)
// against its per-pixel formula: every image, mask and destination value in
// each channel, clipped at both ends of the destination and of the parent's
// picture, into 24 and 32 bits.
TEST(PixelOpsExact, MaskedCopyEqualsItsFormulaForEveryImageMaskAndParent)
{
    constexpr int FH = 2;   // image rows 0 and 1, their masks rows 2 and 3
    // The picture holds the image rows above their mask rows, the layout that
    // CopyMaskedPicturePart is told of by passing FH.
    TBitmap picture(256, 2 * FH, TPixelFormat::pf24bit);
    for (int y = 0; y < FH; ++y)
        for (int x = 0; x < 256; ++x) {
            Byte* p = picture.ScanLine(y) + x * 3;
            Byte* m = picture.ScanLine(y + FH) + x * 3;
            for (int i = 0; i < 3; ++i) {
                p[i] = Probe((x + 37 * y) & 255, i);
                // Mask values take the probe of a rotated channel with a per-channel offset, so
                // each channel's mask byte differs from its image byte and from the other
                // channels.
                m[i] = Probe((x * 3 + 11 * y + 85 * i) & 255, (i + 1) % 3);
            }
            // A zero mask byte is level 0, which turns the formula below into the image byte:
            // ((was - img) * 0 + img * 256) >> 8 = img.
            if (x % 5 == 1)   // an opaque pixel
                m[0] = m[1] = m[2] = 0;
            if ((x + y) % 3 == 0) {   // the transparent colour
                p[0] = 0xFF;
                p[1] = 0;
                p[2] = 0xFF;
            }
        }
    // The parent's picture, 150 x 2, holds bytes (x * 5 + y * 17 + i * 60) wrapped to a byte.
    TBitmap parent(150, 2, TPixelFormat::pf24bit);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 150; ++x)
            for (int i = 0; i < 3; ++i)
                parent.ScanLine(y)[x * 3 + i] = static_cast<Byte>(x * 5 + y * 17 + i * 60);
    // A mask entry over the whole picture with one image, given only to CopyMaskedGlyph.
    TqMaskData mask;
    mask.R = Rect(0, 0, 256, 2 * FH);
    mask.MaskType = 1;
    mask.ImageCount = 1;

    const struct {
        const char* Name;
        bool Glyph;
        int Mode;            // a glyph's mode: 1 keeps the mask, others raise it by 100
        TColor ParentColor;  // ExchangeParentColor
        bool Cache;          // the parent's picture given (at -22, 0)
    } cases[] = {
        {"over the parent's picture", false, 0, clSkinTransparent, true},
        {"over the parent's picture, with a parent colour beside it", false, 0, 0x00123456, true},
        {"over a parent colour", false, 0, 0x00654321, false},
        {"over nothing", false, 0, clSkinTransparent, false},
        {"a glyph", true, 1, clSkinTransparent, false},
        {"a raised glyph", true, 0, clSkinTransparent, false},
    };
    for (const auto& c : cases)
        for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
            const int bpp = format == TPixelFormat::pf24bit ? 3 : 4;
            SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(bpp * 8) + "-bit");
            TBitmap target(200, 3, format);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 200; ++x)
                    for (int i = 0; i < bpp; ++i)
                        target.ScanLine(y)[x * bpp + i] = Probe((x * 7 + y) & 255, i % 3);
            TBitmap before;
            before.Assign(&target);
            // From x = -5 and row 1 on, so that both ends are cut.
            const TRect dst = Rect(-5, 1, 251, 1 + FH);
            const TRect src = Rect(0, 0, 256, FH);
            const TCacheInfo cache = c.Cache ? MakeCacheInfo(&parent, -22, 0) : EmptyCacheInfo;
            // The global parent colour is set only for the copy and set back to clSkinTransparent
            // right after, so later cases and tests see the default.
            ExchangeParentColor = c.ParentColor;
            if (c.Glyph)
                CopyMaskedGlyph(dst, src, &target, mask, c.Mode, &picture);
            else
                CopyMaskedPicturePart(dst, src, &target, &picture, FH, cache);
            ExchangeParentColor = clSkinTransparent;

            // A glyph drawn with a mode other than 1 adds 100 to each mask byte, capped at 255
            // below.
            const int raise = c.Glyph && c.Mode != 1 ? 100 : 0;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 200; ++x) {
                    const Byte* was = before.ScanLine(y) + x * bpp;
                    Byte want[3] = {was[0], was[1], was[2]};
                    const int sx = x - dst.left, sy = y - dst.top;
                    // Only target pixels that map into the picture's frame may change; everything
                    // else keeps its old bytes.
                    if (sy >= 0 && sy < FH && sx >= 0 && sx < 256) {
                        const Byte* img = picture.ScanLine(sy) + sx * 3;
                        const Byte* m = picture.ScanLine(sy + FH) + sx * 3;
                        // A transparent image pixel leaves a glyph's destination as it is;
                        // otherwise it shows the parent's picture pixel at (x + cache.X, y +
                        // cache.Y) when given and in range, then the parent colour when set, and
                        // else keeps the destination.
                        if (RGBToColor(img[2], img[1], img[0]) == clSkinTransparent) {
                            const int px = x + cache.X, py = y + cache.Y;
                            if (c.Glyph) {
                            } else if (c.Cache && px >= 0 && py >= 0 && px < 150 && py < 2) {
                                for (int i = 0; i < 3; ++i)
                                    want[i] = parent.ScanLine(py)[px * 3 + i];
                            } else if (c.ParentColor != clSkinTransparent) {
                                // The colour's bits 16 to 23 go to byte 0, its bits 0 to 7 to byte
                                // 2, the same order RGBToColor uses with red last.
                                want[0] = static_cast<Byte>((c.ParentColor >> 16) & 0xFF);
                                want[1] = static_cast<Byte>((c.ParentColor >> 8) & 0xFF);
                                want[2] = static_cast<Byte>(c.ParentColor & 0xFF);
                            }
                        } else {
                            for (int i = 0; i < 3; ++i) {
                                // The mask level weights the destination against the image:
                                // destination 200, image 100 and level 128 give (-100 * -128 ... )
                                // (100 * 128 + 25600) >> 8 = 150, and the clamp keeps a negative
                                // difference in 0..255.
                                const int level = std::min(m[i] + raise, 255);
                                want[i] = static_cast<Byte>(
                                    std::clamp(((was[i] - img[i]) * level + img[i] * 256) >> 8, 0, 255));
                            }
                        }
                    }
                    const Byte* got = target.ScanLine(y) + x * bpp;
                    for (int i = 0; i < 3; ++i)
                        if (got[i] != want[i])
                            FAIL() << "pixel (" << x << ", " << y << ") channel " << i << ": " << int(got[i])
                                   << ", the formula gives " << int(want[i]);
                    // A 32-bit target's fourth byte must survive the copy unchanged.
                    if (bpp == 4 && got[3] != was[3])
                        FAIL() << "pixel (" << x << ", " << y << "): its fourth byte changed";
                }
        }
}
