// Section backgrounds painted from a skin the test writes into a folder:
// plain fills, textures with gradients and tints, transparency over a
// parent's cache, scratch pictures kept from paint to paint, and no GDI
// object left behind by thousands of paints.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "../../graphics/PaintProbe.h"
#include "../../support/TempDir.h"
#include "../support/SkinPictureBuilder.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"

namespace {

using pixels::PixelAt;

std::unique_ptr<TBitmap> Filled(int W, int H, TColor C)
{
    auto b = NewBitmap24(W, H);
    TintRect(b.get(), Rect(0, 0, W - 1, H - 1), 0, C);
    return b;
}

// A black and white checkerboard of 4-pixel squares.
std::unique_ptr<TBitmap> Checkerboard(int W, int H)
{
    auto b = Filled(W, H, clBlack);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (((x / 4) + (y / 4)) % 2 == 0)
                TintRect(b.get(), Rect(x, y, x, y), 0, clWhite);
    return b;
}

const char* const Options =
    "[GLOBALINFO]\nVERSION=5.3\n"
    "[PLAIN]\nCOLOR=255\n"
    "[CLEAR]\nCOLOR=255\nTRANSPARENCY=100\n"
    "[HALF]\nCOLOR=16777215\nTRANSPARENCY=50\n"
    "[NOTEX]\nCOLOR=65280\nIMAGEPERCENT=30\n"
    "[MIX100]\nCOLOR=16777215\nIMAGEPERCENT=40\nGRADIENTPERCENT=60\nGRADIENTDATA=0;0;100;0;0\n"
    "PATTERN=!TEX.BMP!1!0!1\n"
    "[MIX70]\nCOLOR=16777215\nIMAGEPERCENT=40\nGRADIENTPERCENT=30\nGRADIENTDATA=0;0;100;0;0\n"
    "PATTERN=!TEX.BMP!1!0!1\n"
    // Half transparent, with a gradient of a kind the painter does not draw
    // (mode 3): what the picture under the transparency held shows (black).
    "[ODDBAND]\nCOLOR=16777215\nGRADIENTPERCENT=100\nGRADIENTDATA=255;65280;100;3;0\nTRANSPARENCY=50\n"
    // The same gradient over a texture (a picture of its own under the
    // texture).
    "[TEXBAND]\nCOLOR=16777215\nIMAGEPERCENT=40\nGRADIENTPERCENT=60\nGRADIENTDATA=255;65280;100;3;0\n"
    "PATTERN=!TEX.BMP!1!0!1\nTRANSPARENCY=50\n"
    // A white gradient over all of a texture, half transparent.
    "[BRIGHT]\nCOLOR=16777215\nIMAGEPERCENT=40\nGRADIENTPERCENT=60\nGRADIENTDATA=16777215;16777215;100;0;0\n"
    "PATTERN=!TEX.BMP!1!0!1\nTRANSPARENCY=50\n";

class SectionPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Dir / "T");
        // With a form's frame, which a skin from the skin folder must have.
        testfs::WriteBytes(Dir / "T" / "Options.dat", std::string(Options) + skintest::FrameSkinLines);
        testfs::WriteBytes(Dir / "T" / "MASTER.BMP", skintest::FrameMasterBmp());
        Filled(4, 4, clRed)->SaveToFile(testfs::PathStr(Dir / "T" / "TEX.BMP"));
        Manager = std::make_unique<TqSkinManager>(nullptr);
        Manager->SetSkinDirectory(testfs::PathStr(Dir.Path()));
        Manager->SetSkinName("T");
        ASSERT_GE(Manager->FindSectionIndex("MIX70"), 0);
    }
    void TearDown() override { ExchangeColor = clSkinTransparent; }

    // The section painted normal into a 12 x 10 bitmap at (1, 1, 11, 9),
    // over Parent at offset (3, 2) when given.
    std::unique_ptr<TBitmap> Paint(const String& Section, TBitmap* Parent = nullptr)
    {
        auto b = Filled(12, 10, clBlue);
        const TCacheInfo ci = Parent ? MakeCacheInfo(Parent, 3, 2) : EmptyCacheInfo;
        PaintSectionBackground(Manager->FindSectionIndex(Section), Section, ci, 0, Rect(1, 1, 11, 9), Point(0, 0),
                               b.get(), Manager.get());
        return b;
    }

    testfs::TempDir Dir{"sectionpaint"};
    std::unique_ptr<TqSkinManager> Manager;
};

TEST_F(SectionPaint, ColoursTexturesGradientsAndTints)
{
    struct Case {
        const char* Section;
        TColor Inside;
    } cases[] = {
        {"PLAIN", clRed},                            // a plain fill of COLOR
        {"NOTEX", clLime},                           // no texture: COLOR, tinted toward itself
        {"MIX100", RGBToColor(102, 0, 0)},           // red texture keeps 40 % of a black gradient, untinted
        {"MIX70", RGBToColor(148, 76, 76)},          // the same tinted 30 % toward white
    };
    for (const Case& c : cases) {
        auto b = Paint(c.Section);
        EXPECT_EQ(c.Inside, PixelAt(*b, 1, 1)) << c.Section;
        EXPECT_EQ(c.Inside, PixelAt(*b, 10, 8)) << c.Section;
        EXPECT_EQ(clBlue, PixelAt(*b, 11, 9)) << c.Section;   // nothing outside R
        EXPECT_EQ(clBlue, PixelAt(*b, 0, 0)) << c.Section;
    }
}

TEST_F(SectionPaint, TransparencyShowsTheParent)
{
    auto parent = Checkerboard(30, 30);
    auto b = Paint("CLEAR", parent.get());
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x)
            ASSERT_EQ(PixelAt(*parent, x - 1 + 3, y - 1 + 2), PixelAt(*b, x, y)) << x << "," << y;
    ExchangeColor = RGBToColor(1, 2, 3);
    b = Paint("CLEAR", parent.get());
    EXPECT_EQ(RGBToColor(1, 2, 3), PixelAt(*b, 5, 5));
    ExchangeColor = clSkinTransparent;
    // Half: the parent keeps about half (level 127 over black).
    auto black = Filled(30, 30, clBlack);
    b = Paint("HALF", black.get());
    EXPECT_EQ(RGBToColor(127, 127, 127), PixelAt(*b, 4, 4));
    // Without a ready cache the section paints plainly.
    b = Paint("HALF");
    EXPECT_EQ(clWhite, PixelAt(*b, 4, 4));
}

// The section painters keep their scratch pictures from paint to paint
// (a section painted for a DC, the transparency's picture in it, the
// gradient's over a texture in that): a paint after larger and brighter
// ones, at another size and place, and one inside a paint of the same kind,
// shows what it shows with new pictures, black where nothing is drawn into
// them.
TEST_F(SectionPaint, KeptScratchPicturesPaintAsNewOnes)
{
    auto parent = Checkerboard(64, 64);
    const auto paint = [&](const char* Section, TRect R, TPoint Offset) {
        auto target = Filled(40, 36, clBlue);
        PaintSectionToDC(Manager->FindSectionIndex(Section), Section, MakeCacheInfo(parent.get(), 5, 3),
                         Manager.get(), target->Canvas()->Handle(), Offset, R, 0, true);
        return target;
    };
    struct TCase {
        const char* Section;
        TRect R;
        TPoint Offset;
    };
    const TCase cases[] = {
        {"ODDBAND", Rect(2, 3, 30, 25), Point(0, 0)},
        {"TEXBAND", Rect(7, 1, 19, 12), Point(4, 6)},
        {"ODDBAND", Rect(0, 0, 11, 7), Point(9, 2)},
        {"TEXBAND", Rect(5, 5, 37, 33), Point(1, 1)},
    };
    std::vector<std::unique_ptr<TBitmap>> fresh;
    for (const TCase& c : cases) {
        TqScratchStore::FreeAll();   // new pictures for this paint
        fresh.push_back(paint(c.Section, c.R, c.Offset));
    }
    // The parent shows at half over the black under the gradient: (5, 3)
    // shows the parent's (8, 3), white.
    EXPECT_EQ(RGBToColor(127, 127, 127), PixelAt(*fresh[0], 5, 3));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        paint("BRIGHT", Rect(0, 0, 40, 36), Point(3, 3));   // larger than each case, bright all over
        EXPECT_TRUE(paint_probe::SamePixels(*fresh[i], *paint(cases[i].Section, cases[i].R, cases[i].Offset)));
    }
    // A smaller section painted for a DC (and its transparency) before the
    // outer section's background.
    BeforeSectionPaint = [&](const String& Name) {
        if (Name == "TEXBAND")
            paint("ODDBAND", Rect(1, 1, 9, 8), Point(2, 0));
    };
    auto nested = paint(cases[3].Section, cases[3].R, cases[3].Offset);
    BeforeSectionPaint = nullptr;
    EXPECT_TRUE(paint_probe::SamePixels(*fresh[3], *nested));
}

// A store lends its picture to one use at a time, keeps its memory for
// sizes it holds, however much larger, and gives the memory back once it
// has been too large for many uses in a row.
TEST(ScratchPicture, KeepsItsMemoryWhileItIsUsedAndNeeded)
{
    const auto imageSize = [](TBitmap* B) {
        BITMAP bm{};
        GetObjectW(B->Handle(), sizeof bm, &bm);
        return TPoint{bm.bmWidth, bm.bmHeight};
    };
    TqScratchStore store;
    HBITMAP large = nullptr;
    {
        const TqScratchPicture big(store, 500, 400);
        ASSERT_EQ(500, big->Width());
        large = big->Handle();
        TintRect(big.get(), Rect(0, 0, 499, 399), 0, clWhite);
        const TqScratchPicture inner(store, 20, 10);
        EXPECT_NE(big.get(), inner.get());
        EXPECT_EQ(500, big->Width());
    }
    for (int i = 0; i < TqScratchStore::LooseUsesBeforeShrink - 1; ++i) {
        const TqScratchPicture small(store, 30 + i % 3, 20);
        ASSERT_EQ(large, small->Handle()) << "use " << i;
        ASSERT_EQ(0, paint_probe::InkCount(*small.get(), clBlack)) << "use " << i;
        TintRect(small.get(), Rect(0, 0, 9, 9), 0, clWhite);
    }
    {
        const TqScratchPicture small(store, 30, 20);
        const TPoint image = imageSize(small.get());
        EXPECT_LE(image.x, 30 + 2 * TBitmap::SizeStep);
        EXPECT_LE(image.y, 20 + 2 * TBitmap::SizeStep);
        EXPECT_EQ(0, paint_probe::InkCount(*small.get(), clBlack));
    }
}

TEST_F(SectionPaint, NoGdiObjectOutlivesAPaint)
{
    auto parent = Checkerboard(64, 64);
    auto target = NewBitmap24(40, 30);
    TBitmap screen(40, 30, TPixelFormat::pf24bit);
    HDC dc = screen.Canvas()->Handle();
    // One round first: the pictures and the target keep the memory DC of
    // their canvas for as long as they live.
    const auto paint = [&](int Round) {
        const int i = Round - 3;
        const int kind = (i + 3) % 3;
        const String section = kind == 0 ? "HALF" : kind == 1 ? "MIX70" : "CLEAR";
        const int index = Manager->FindSectionIndex(section);
        PaintSectionWithBorder(index, section, MakeCacheInfo(parent.get(), 5, 5), -1, -1, Manager.get(), target.get(),
                               Point(0, 0), Rect(0, 0, 40, 30), (i + 4) % 2, true);
        if ((i + 3) % 10 == 0 || i < 0)
            PaintSectionToDC(index, section, MakeCacheInfo(parent.get(), 5, 5), Manager.get(), dc, Point(0, 0),
                             Rect(0, 0, 40, 30), 0, true);
    };
    EXPECT_TRUE(gdi::StaysFlat(3, 10000, paint));
    EXPECT_NE(clBlue, PixelAt(*target, 3, 3));
}

} // namespace
