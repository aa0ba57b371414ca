// The text shadow's blur and composition against a plain reference written
// cell by cell from the rule, on random sizes down to 0 x 0 (and 0 x N,
// N x 0), random shapes and pass counts, with one buffer reused across
// growing and shrinking sizes; a fixed seed. Under AddressSanitizer a read
// or write outside the buffer or a bitmap ends the run.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "skin/paint/qTextShadow.h"

namespace {

using TRandom = std::mt19937;

int PickBetween(TRandom& R, int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(R); }

// The rule with an explicit frame of zeros: grid[y][x] for -1 <= x <= W.
std::vector<std::vector<int>> ReferenceBlur(const std::vector<std::vector<bool>>& Shape, int W, int H, int Passes)
{
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(H + 2), std::vector<int>(static_cast<std::size_t>(W + 2)));
    for (int pass = 0; pass < Passes; ++pass) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Shape[y][x])
                    grid[y + 1][x + 1] = 255;
        for (int y = 1; y <= H; ++y)
            for (int x = 1; x <= W; ++x)
                grid[y][x] = (grid[y - 1][x] + grid[y + 1][x] + grid[y][x - 1] + grid[y][x + 1]) / 4;
    }
    return grid;
}

TEST(TextShadowFuzz, BlurAndCompositionMatchTheRuleOnRandomSizes)
{
    TRandom random(36143);
    TqBlurBuffer blur;
    for (int round = 0; round < 600; ++round) {
        int w = PickBetween(random, 0, 40);
        int h = PickBetween(random, 0, 40);
        switch (PickBetween(random, 0, 9)) {
        case 0: w = h = 0; break;
        case 1: w = 0; break;
        case 2: h = 0; break;
        case 3: w = 1; break;
        default: break;
        }
        const int passes = PickBetween(random, 0, 10);
        const TPixelFormat format = PickBetween(random, 0, 1) ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << w << " x " << h << ", " << passes << " passes");
        // A shape of random density; pixels of the shape have some first
        // byte other than 0, the others 0 there (other bytes random).
        TBitmap mask(w, h, format);
        // A bitmap without pixels may keep no size at all.
        w = mask.Width();
        h = mask.Height();
        std::vector<std::vector<bool>> shape(static_cast<std::size_t>(h), std::vector<bool>(static_cast<std::size_t>(w)));
        const int density = PickBetween(random, 0, 100);
        for (int y = 0; y < h; ++y) {
            Byte* row = mask.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                shape[y][x] = PickBetween(random, 1, 100) <= density;
                Byte* p = row + x * mask.BytesPerPixel();
                p[0] = static_cast<Byte>(shape[y][x] ? PickBetween(random, 1, 255) : 0);
                for (int c = 1; c < mask.BytesPerPixel(); ++c)
                    p[c] = static_cast<Byte>(PickBetween(random, 0, 255));
            }
        }
        blur.Blur(mask, passes);
        ASSERT_EQ(w, blur.Width());
        ASSERT_EQ(h, blur.Height());
        ASSERT_GE(blur.Allocated(), static_cast<std::size_t>((w + 2) * (h + 2)));
        const auto reference = ReferenceBlur(shape, w, h, passes);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(reference[y + 1][x + 1], blur.Level(x, y)) << "at " << x << ", " << y;

        // The colour over the mask's own pixels, or over a background.
        const TColor shadow = static_cast<TColor>(PickBetween(random, 0, 0xFFFFFF));
        const TColor background = static_cast<TColor>(PickBetween(random, 0, 0xFFFFFF));
        const bool over = PickBetween(random, 0, 1) == 1;
        TBitmap picture(mask.Width(), mask.Height(), format);
        for (int y = 0; y < h; ++y) {
            const Byte* from = mask.ScanLine(y);
            Byte* to = picture.ScanLine(y);
            for (int i = 0; i < w * mask.BytesPerPixel(); ++i)
                to[i] = from[i];
        }
        ComposeShadow(picture, blur, shadow, over, background);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int level = reference[y + 1][x + 1];
                const Byte* before = mask.ScanLine(y) + x * mask.BytesPerPixel();
                const Byte* after = picture.ScanLine(y) + x * picture.BytesPerPixel();
                for (int c = 0; c < 3; ++c) {
                    const int s = (shadow >> (16 - 8 * c)) & 0xFF;
                    const int under = over ? before[c] : (background >> (16 - 8 * c)) & 0xFF;
                    ASSERT_EQ((under * (255 - level) + s * level) / 256, after[c]) << "channel " << c << " at " << x << ", " << y;
                }
                if (mask.BytesPerPixel() == 4) {
                    ASSERT_EQ(before[3], after[3]) << "the fourth byte is left alone";
                }
            }
    }
}

}   // namespace
