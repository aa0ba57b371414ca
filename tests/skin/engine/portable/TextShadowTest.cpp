// The text shadow's blur and composition as exact tables: small masks of
// known shapes, each blurred in a given number of passes, the levels worked
// out by hand from the rule (in-place four-neighbour mean, a frame that
// stays 0, the shape stamped again before every pass); the colour laid over
// a picture and over a background; the margins a shadow needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/paint/qTextShadow.h"

namespace {

// A 32-bit mask from rows of '#' (shape) and '.' (empty); a shape pixel
// has only its first byte set, as the rule looks at that byte alone.
std::unique_ptr<TBitmap> MaskOf(const std::vector<std::string>& Rows)
{
    const int h = static_cast<int>(Rows.size());
    const int w = h > 0 ? static_cast<int>(Rows[0].size()) : 0;
    auto mask = std::make_unique<TBitmap>(w, h, TPixelFormat::pf32bit);
    for (int y = 0; y < h; ++y) {
        Byte* row = mask->ScanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                row[x * 4 + c] = static_cast<Byte>(c == 0 && Rows[y][x] == '#' ? 1 : 0);
    }
    return mask;
}

std::vector<std::vector<int>> Levels(const TqBlurBuffer& Blur)
{
    std::vector<std::vector<int>> levels(static_cast<std::size_t>(Blur.Height()));
    for (int y = 0; y < Blur.Height(); ++y)
        for (int x = 0; x < Blur.Width(); ++x)
            levels[y].push_back(Blur.Level(x, y));
    return levels;
}

TEST(TextShadow, BlurLevelsOfKnownShapes)
{
    struct Case {
        std::vector<std::string> Mask;
        int Passes;
        std::vector<std::vector<int>> Levels;
    };
    const Case cases[] = {
        {{"...", ".#.", "..."}, 1, {{0, 63, 15}, {63, 31, 11}, {15, 11, 5}}},
        {{"...", ".#.", "..."}, 2, {{31, 75, 21}, {75, 43, 17}, {21, 17, 8}}},
        // The sweep reaches a stamped pixel before its right and lower
        // neighbours: a lone corner pixel is averaged away at once.
        {{"#..", "...", "..."}, 3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {{"....", "#..#", "...."}, 1, {{63, 15, 3, 64}, {15, 7, 66, 32}, {3, 2, 17, 12}}},
        {{"##", "##"}, 2, {{127, 95}, {95, 47}}},
        {{"#"}, 4, {{0}}},
        {{"...", ".#.", "..."}, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Mask) + " passes " + std::to_string(c.Passes));
        auto mask = MaskOf(c.Mask);
        TqBlurBuffer blur;
        blur.Blur(*mask, c.Passes);
        EXPECT_EQ(c.Levels, Levels(blur));
    }
}

TEST(TextShadow, BufferGrowsToTwiceTheSizeAndNeverShrinksOrKeepsOldLevels)
{
    TqBlurBuffer blur;
    blur.Blur(*MaskOf({"####", "####", "####", "####"}), 3);
    EXPECT_EQ(2u * 6 * 6, blur.Allocated());
    blur.Blur(*MaskOf({"...", ".#.", "..."}), 1);
    EXPECT_EQ(2u * 6 * 6, blur.Allocated());
    // The levels of the big shape are gone: the small one's are exact.
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 63, 15}, {63, 31, 11}, {15, 11, 5}}), Levels(blur));
    TBitmap empty(0, 0, TPixelFormat::pf32bit);
    blur.Blur(empty, 5);
    EXPECT_EQ(0, blur.Width());
    EXPECT_EQ(0, blur.Height());
    EXPECT_EQ(2u * 6 * 6, blur.Allocated());
    // 11 x 7 cells are more than the 72 bytes held: twice 77.
    blur.Blur(*MaskOf(std::vector<std::string>(5, std::string(9, '.'))), 1);
    EXPECT_EQ(2u * 11 * 7, blur.Allocated());
}

TEST(TextShadow, CompositionOverThePictureAndOverABackground)
{
    // Levels 0 63 15 / 63 31 11 / 15 11 5 (one pass over a centre pixel).
    TqBlurBuffer blur;
    blur.Blur(*MaskOf({"...", ".#.", "..."}), 1);
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(format == TPixelFormat::pf24bit ? "24 bits" : "32 bits");
        // Over the picture: blue 200, green 0x90, red 0; shadow blue 0,
        // green $20, red 255 (the colour $0020FF: red in the low byte).
        TBitmap picture(3, 3, format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                Byte* p = picture.ScanLine(y) + x * picture.BytesPerPixel();
                p[0] = 200;
                p[1] = 0x90;
                p[2] = 0;
            }
        ComposeShadow(picture, blur, static_cast<TColor>(0x0020FF), true, 0);
        struct Pixel {
            int X, Y, B, G, R;
        };
        // c' = (c * (255 - L) + s * L) shr 8 per channel.
        const Pixel over[] = {
            {0, 0, 199, 143, 0},   // L 0: every channel loses a little (shr 8)
            {1, 0, 150, 115, 62},  // L 63
            {1, 1, 175, 129, 30},  // L 31
            {2, 2, 195, 141, 4},   // L 5
        };
        for (const Pixel& p : over) {
            const Byte* px = picture.ScanLine(p.Y) + p.X * picture.BytesPerPixel();
            EXPECT_EQ(p.B, px[0]) << p.X << "," << p.Y;
            EXPECT_EQ(p.G, px[1]) << p.X << "," << p.Y;
            EXPECT_EQ(p.R, px[2]) << p.X << "," << p.Y;
        }
        // Over a background ($906030: blue $90, green $60, red $30); what
        // the picture held does not count.
        ComposeShadow(picture, blur, static_cast<TColor>(0x000000), false, static_cast<TColor>(0x906030));
        const Pixel background[] = {
            {0, 0, 143, 95, 47},   // L 0
            {1, 0, 108, 72, 36},   // L 63
            {2, 1, 137, 91, 45},   // L 11
        };
        for (const Pixel& p : background) {
            const Byte* px = picture.ScanLine(p.Y) + p.X * picture.BytesPerPixel();
            EXPECT_EQ(p.B, px[0]) << p.X << "," << p.Y;
            EXPECT_EQ(p.G, px[1]) << p.X << "," << p.Y;
            EXPECT_EQ(p.R, px[2]) << p.X << "," << p.Y;
        }
    }
}

TEST(TextShadow, Margins)
{
    struct Case {
        int Distance, BlurCount, TopLeft, RightBottom;
    };
    const Case cases[] = {
        {1, 4, -3, 5}, {2, 8, -6, 10}, {0, 0, 0, 0}, {3, 1, 0, 4}, {1, 2, -1, 3}, {-2, 1, -3, 0},
    };
    for (const Case& c : cases) {
        int topLeft = 99, rightBottom = 99;
        ShadowMargins(c.Distance, c.BlurCount, topLeft, rightBottom);
        EXPECT_EQ(c.TopLeft, topLeft) << c.Distance << " " << c.BlurCount;
        EXPECT_EQ(c.RightBottom, rightBottom) << c.Distance << " " << c.BlurCount;
    }
}

}   // namespace
