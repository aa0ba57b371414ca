// The pixel primitives and the painting core's routines on memory bitmaps,
// with the exact numbers their formulas give.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/Panel.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/paint/qSkinRecolour.h"
#include "tests/support/Pixels.h"

namespace {

using pixels::PixelAt;
using pixels::PutPixel;

std::unique_ptr<TBitmap> Filled(int W, int H, TColor C)
{
    auto b = NewBitmap24(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            PutPixel(*b, x, y, C);
    return b;
}

// A mask entry holding its own picture (the manager is only looked at for
// being there: own pictures are read from the entry itself).
TqMaskData OwnEntry(std::unique_ptr<TBitmap> Picture, int ImageCount, int MaskType)
{
    static char manager;
    TqMaskData m;
    m.R = Rect(0, 0, Picture->Width(), Picture->Height());
    m.Bmp = std::move(Picture);
    m.ImageCount = static_cast<std::int16_t>(ImageCount);
    m.MaskType = static_cast<std::int16_t>(MaskType);
    m.Manager = reinterpret_cast<TqSkinManager*>(&manager);
    return m;
}

TEST(PixelOps, BlendRectRoundsAsItsFormula)
{
    auto dst = Filled(4, 4, RGBToColor(200, 200, 200));
    auto src = Filled(4, 4, RGBToColor(100, 100, 100));
    BlendBitmaps(dst.get(), src.get(), 128, Point(1, 1), Rect(0, 0, 2, 2));
    EXPECT_EQ(RGBToColor(150, 150, 150), PixelAt(*dst, 1, 1));
    EXPECT_EQ(RGBToColor(150, 150, 150), PixelAt(*dst, 2, 2));
    EXPECT_EQ(RGBToColor(200, 200, 200), PixelAt(*dst, 3, 3));   // exclusive right and bottom
    EXPECT_EQ(RGBToColor(200, 200, 200), PixelAt(*dst, 0, 0));
}

TEST(PixelOps, TintRectIncludesItsEdges)
{
    struct Case {
        int Percent;
        TColor Inside;
    } cases[] = {{100, RGBToColor(10, 20, 30)}, {0, RGBToColor(250, 0, 100)}, {50, RGBToColor(130, 10, 65)}};
    for (const Case& c : cases) {
        auto b = Filled(6, 6, RGBToColor(10, 20, 30));
        TintRect(b.get(), Rect(1, 1, 3, 3), c.Percent, RGBToColor(250, 0, 100));
        EXPECT_EQ(c.Inside, PixelAt(*b, 1, 1)) << c.Percent;
        EXPECT_EQ(c.Inside, PixelAt(*b, 3, 3)) << c.Percent;   // right and bottom edges included
        EXPECT_EQ(RGBToColor(10, 20, 30), PixelAt(*b, 4, 4)) << c.Percent;
        EXPECT_EQ(RGBToColor(10, 20, 30), PixelAt(*b, 0, 1)) << c.Percent;
    }
    // A rectangle past the bitmap is clipped to it.
    auto b = Filled(3, 3, clBlack);
    TintRect(b.get(), Rect(-5, -5, 50, 50), 0, clWhite);
    EXPECT_EQ(clWhite, PixelAt(*b, 0, 0));
    EXPECT_EQ(clWhite, PixelAt(*b, 2, 2));
}

TEST(PixelOps, DisabledLooks)
{
    TPanel control(nullptr);
    control.SetColor(RGBToColor(0, 0, 200));
    ExchangeColor = clSkinTransparent;
    // Blended without a parent cache: half way to the control's colour.
    auto b = Filled(4, 4, RGBToColor(100, 100, 100));
    ApplyDisabledKind(b.get(), 1u << dkBlended, &control, Point(0, 0), EmptyCacheInfo);
    EXPECT_EQ(RGBToColor(50, 50, 150), PixelAt(*b, 2, 2));
    // With ExchangeColor set, toward that colour.
    ExchangeColor = RGBToColor(200, 0, 0);
    b = Filled(4, 4, RGBToColor(100, 100, 100));
    ApplyDisabledKind(b.get(), 1u << dkBlended, &control, Point(0, 0), EmptyCacheInfo);
    EXPECT_EQ(RGBToColor(150, 50, 50), PixelAt(*b, 3, 3));
    ExchangeColor = clSkinTransparent;
    // Grey and blended over a ready cache: 40 % of the grey, 60 % parent.
    b = Filled(4, 4, RGBToColor(90, 30, 0));
    auto parent = Filled(10, 10, RGBToColor(200, 200, 200));
    ApplyDisabledKind(b.get(), (1u << dkBlended) | (1u << dkGrayed), &control, Point(1, 1),
                      MakeCacheInfo(parent.get(), 2, 2));
    EXPECT_EQ(RGBToColor(136, 136, 136), PixelAt(*b, 0, 0));   // 200 - 0.4 * (200 - 40)
}

TEST(PixelOps, TransparentMaskPixelsInCornersAndEdges)
{
    // A 3-frame-wide border image 9 x 9 over its mask: image magenta at the
    // top-left pixel (a corner) and at (4, 0) (the top edge), red elsewhere;
    // the mask black (the image shows).
    auto pic = Filled(9, 18, clRed);
    for (int y = 9; y < 18; ++y)
        for (int x = 0; x < 9; ++x)
            PutPixel(*pic, x, y, clBlack);
    PutPixel(*pic, 0, 0, clFuchsia);
    PutPixel(*pic, 4, 0, clFuchsia);
    TqMaskData m = OwnEntry(std::move(pic), 1, 1);
    m.WL = m.WT = m.WR = m.WB = 3;
    auto parent = Filled(20, 20, clLime);
    auto target = Filled(9, 9, clBlue);
    PaintMaskedImage(target.get(), Rect(0, 0, 9, 9), true, nullptr, true, 0, m, MakeCacheInfo(parent.get(), 5, 5));
    EXPECT_EQ(clLime, PixelAt(*target, 0, 0));   // corner: the parent's pixel
    EXPECT_EQ(clBlue, PixelAt(*target, 4, 0));   // edge: the destination stays
    EXPECT_EQ(clRed, PixelAt(*target, 1, 0));
    EXPECT_EQ(clRed, PixelAt(*target, 4, 4));
}

TEST(PixelOps, NinePartCornersShrinkOnNarrowRectangles)
{
    // Frame 18 wide: 6 red columns, 6 green, 6 blue; no mask.
    auto pic = Filled(18, 4, clLime);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            PutPixel(*pic, x, y, clRed);
            PutPixel(*pic, 12 + x, y, clBlue);
        }
    TqMaskData m = OwnEntry(std::move(pic), 1, 0);
    m.WL = m.WR = 6;
    m.WT = m.WB = 1;
    auto target = Filled(9, 4, clBlack);
    PaintMaskedImage(target.get(), Rect(0, 0, 9, 4), true, nullptr, false, 0, m, EmptyCacheInfo);
    int red = 0;
    int blue = 0;
    for (int x = 0; x < 9; ++x) {
        red += PixelAt(*target, x, 0) == clRed;
        blue += PixelAt(*target, x, 0) == clBlue;
    }
    EXPECT_EQ(5, red);
    EXPECT_EQ(4, blue);
}

TEST(PixelOps, GlyphStatesBeyondTheCountDrawTheLast)
{
    auto target = Filled(4, 4, clBlack);
    // With a mask row (black: the image shows) the last frame is drawn.
    auto pic2 = Filled(6, 4, clBlack);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            PutPixel(*pic2, x, y, x < 2 ? clRed : x < 4 ? clLime : clBlue);
    TqMaskData glyph = OwnEntry(std::move(pic2), 3, 1);
    DrawMaskGlyph(target.get(), Point(1, 1), 7, glyph, 1);
    EXPECT_EQ(clBlue, PixelAt(*target, 1, 1));
    EXPECT_EQ(clBlue, PixelAt(*target, 2, 2));
    // A negative position cuts the glyph.
    target = Filled(4, 4, clBlack);
    DrawMaskGlyph(target.get(), Point(-1, -1), 0, glyph, 1);
    EXPECT_EQ(clRed, PixelAt(*target, 0, 0));
    EXPECT_EQ(clBlack, PixelAt(*target, 1, 1));
}

TEST(PixelOps, AccessorRefusesThinBitmaps)
{
    TBitmap thin(1, 5, TPixelFormat::pf24bit);
    TzqFast24 a;
    EXPECT_FALSE(a.Attach(&thin));
    TBitmap b(3, 3, TPixelFormat::pf24bit);
    ASSERT_TRUE(a.Attach(&b));
    PutPixel(b, 2, 1, RGBToColor(1, 2, 3));
    EXPECT_EQ(RGBToColor(1, 2, 3), a.GetPixel(2, 1));
}

TEST(PixelOps, ColorMaskAndFadeFrame)
{
    auto p = Filled(2, 2, RGBToColor(200, 100, 0));
    auto m = Filled(2, 2, clWhite);
    PutPixel(*m, 1, 1, clBlack);
    ApplyColorMask(p.get(), m.get(), RGBToColor(0, 0, 255));
    EXPECT_EQ(RGBToColor(199, 99, 0), PixelAt(*p, 0, 0));   // white keeps (almost) the pixel
    EXPECT_EQ(RGBToColor(0, 0, 255), PixelAt(*p, 1, 1));    // black gives the colour
    auto a = Filled(2, 2, clWhite);
    auto b = Filled(2, 2, clBlack);
    auto out = NewBitmap32(2, 2);
    MixFadeFrame(out.get(), a.get(), b.get(), 255, nullptr);
    EXPECT_EQ(RGBToColor(254, 254, 254), PixelAt(*out, 0, 0));
    MixFadeFrame(out.get(), a.get(), b.get(), 0, nullptr);
    EXPECT_EQ(clBlack, PixelAt(*out, 1, 1));
}

TEST(SkinPaintRoutines, SaturationAndHue)
{
    struct Case {
        TColor (*Op)(TColor);
        TColor In;
        TColor Out;
    } cases[] = {
        {[](TColor C) { return ChangeSaturation(C, 100); }, 0x0000FF, 0x555555},
        {[](TColor C) { return ChangeSaturation(C, 0); }, 0x0000FF, 0x0000FF},
        {[](TColor C) { return ChangeSaturation(C, -100); }, 0x0000FF, 0x0000FF},   // clamped apart
        {[](TColor C) { return ChangeSaturation(C, 50); }, 0x000080, 0x151555},      // 128 - 42.67 = 85.3; 0 + 21.33
        {[](TColor C) { return ShiftHue(120, C); }, 0x0000FF, 0x00FF00},
        {[](TColor C) { return ShiftHue(240, C); }, 0x0000FF, 0xFF0000},
        {[](TColor C) { return ShiftHue(77, C); }, 0x808080, 0x808080},
        {[](TColor C) { return ShiftHue(-120, C); }, 0x0000FF, 0xFF0000},   // red turned back to blue
        {[](TColor C) { return ShiftHue(-240, C); }, 0x0000FF, 0x00FF00},
        {[](TColor C) { return ShiftHue(-480, C); }, 0x0000FF, 0xFF0000},
        {[](TColor C) { return ShiftHue(360, C); }, 0x0000FF, 0x0000FF},
        {[](TColor C) { return ShiftHue(30, C); }, 0x0000FF, 0x0080FF},    // orange
        // The largest offsets: 2147483647 mod 360 = 127 (G 255, B 29.75 -> 30);
        // -2147483648 mod 360 = -128, i.e. 232 (G 34, B 255).
        {[](TColor C) { return ShiftHue(std::numeric_limits<int>::max(), C); }, 0x0000FF, 0x1EFF00},
        {[](TColor C) { return ShiftHue(std::numeric_limits<int>::min(), C); }, 0x0000FF, 0xFF2200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Out, c.Op(c.In)) << std::hex << c.In;
}

// Every colour of a loaded skin that a hue or saturation change reaches:
// master pixels, an entry's own picture (made 24-bit), section colours,
// contour colours other than -1, both band arrays, the header's colours.
TEST(SkinRecolourModel, EveryColourOfTheSkin)
{
    const auto model = [] {
        auto m = std::make_unique<TqSkinModel>();
        m->MasterBitmap = Filled(2, 2, clRed);
        PutPixel(*m->MasterBitmap, 1, 0, clFuchsia);
        PutPixel(*m->MasterBitmap, 0, 1, RGBToColor(0x80, 0x80, 0x80));
        TqMaskData own;
        own.Bmp = std::make_unique<TBitmap>(2, 2, TPixelFormat::pf32bit);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                PutPixel(*own.Bmp, x, y, clRed);
        m->Masks.push_back(std::move(own));
        TqGeneralData s;
        s.Color = s.HotColor = s.FontColor = s.HotFontColor = clRed;
        s.TCTop = s.HotTCBottom = clRed;   // the other contours stay -1
        s.GradientArray = {TqGradient{clRed, clRed, 100, 0}};
        s.HotGradientArray = {TqGradient{clRed, clRed, 100, 0}};
        m->Sections.push_back(s);
        // Two sections sharing the first one's bands, as inherited bands are.
        m->Sections.push_back(s);
        m->Sections.push_back(s);
        m->Header.Shadow1Color = clRed;
        m->Header.BorderColor = clRed;
        return m;
    };
    struct Case {
        void (*Apply)(TqSkinModel&);
        TColor Red;   // what red becomes
        int OwnBytes; // an own picture is made 24-bit unless nothing is done
    } cases[] = {
        {[](TqSkinModel& M) { ApplyHueOffset(M, 120); }, clLime, 3},
        {[](TqSkinModel& M) { ApplySaturation(M, -100); }, 0x555555, 3},
        {[](TqSkinModel& M) { ApplySaturation(M, 100); }, clRed, 3},   // pushed apart, clamped
        {[](TqSkinModel& M) { ApplyHueOffset(M, 0); }, clRed, 4},
    };
    for (const Case& c : cases) {
        auto m = model();
        c.Apply(*m);
        EXPECT_EQ(c.Red, PixelAt(*m->MasterBitmap, 0, 0));
        EXPECT_EQ(clFuchsia, PixelAt(*m->MasterBitmap, 1, 0));
        EXPECT_EQ(RGBToColor(0x80, 0x80, 0x80), PixelAt(*m->MasterBitmap, 0, 1));
        EXPECT_EQ(c.OwnBytes, m->Masks[0].Bmp->BytesPerPixel());
        EXPECT_EQ(c.Red, PixelAt(*m->Masks[0].Bmp, 1, 1));
        const TqGeneralData& s = m->Sections[0];
        for (TColor v : {s.Color, s.HotColor, s.FontColor, s.HotFontColor, s.TCTop, s.HotTCBottom,
                         static_cast<TColor>(s.GradientArray[0].Color1), static_cast<TColor>(s.GradientArray[0].Color2),
                         static_cast<TColor>(s.HotGradientArray[0].Color1),
                         static_cast<TColor>(s.HotGradientArray[0].Color2), m->Header.Shadow1Color,
                         m->Header.BorderColor})
            EXPECT_EQ(c.Red, v);
        for (TColor v : {s.TCLeft, s.TCRight, s.TCBottom, s.HotTCLeft, s.HotTCTop, s.HotTCRight})
            EXPECT_EQ(-1, v);
        // Shared bands are changed once (red turned twice would not be
        // c.Red for a hue shift) and stay shared.
        for (std::size_t i = 1; i < m->Sections.size(); ++i) {
            EXPECT_EQ(s.GradientArray.Shared(), m->Sections[i].GradientArray.Shared()) << "section " << i;
            EXPECT_EQ(s.HotGradientArray.Shared(), m->Sections[i].HotGradientArray.Shared()) << "section " << i;
        }
    }
    // The model the bands came from keeps its own colours.
    auto original = model();
    const TqGradArray before = original->Sections[0].GradientArray;
    ApplyHueOffset(*original, 120);
    EXPECT_EQ(clRed, static_cast<TColor>(before[0].Color1));
    EXPECT_NE(before.Shared(), original->Sections[1].GradientArray.Shared());
}

TEST(SkinPaintRoutines, MixColorsAndLayout)
{
    EXPECT_EQ(RGBToColor(162, 40, 0), MixColors(RGBToColor(255, 100, 0), RGBToColor(100, 0, 0), 0.4) & 0xFFFFFF);
    TRect text;
    TPoint glyph;
    // Glyph left of the text, centred: margin (100 - 40 - 4 - 16) div 2 = 20.
    LayoutGlyphAndText(Rect(10, 10, 110, 40), Point(16, 16), Point(40, 12), 0, text, glyph, -1, 4, 2, 0);
    EXPECT_EQ(30, glyph.x);
    EXPECT_EQ(10 + 7, glyph.y);
    EXPECT_EQ(30 + 16 + 4, text.left);
    EXPECT_EQ(10 + 9, text.top);
    // Glyph on top: y = (30 - 16 - 4 - 12) div 2 = -1.
    LayoutGlyphAndText(Rect(0, 0, 100, 30), Point(16, 16), Point(40, 12), 0, text, glyph, -1, 4, 0, 2);
    EXPECT_EQ(-1, glyph.y);
    EXPECT_EQ(19, text.top);
    EXPECT_EQ((100 - 16 + 1) / 2, glyph.x);
}

TEST(SkinPaintRoutines, FitTextWithEllipsis)
{
    TBitmap b(10, 10, TPixelFormat::pf24bit);
    String out = "x";
    FitTextWithEllipsis(b.Canvas(), "Hello world", 0, out);
    EXPECT_EQ("", out);
    const int full = b.Canvas()->TextWidth("Hello world");
    FitTextWithEllipsis(b.Canvas(), "Hello world", full, out);
    EXPECT_EQ("Hello world", out);
    FitTextWithEllipsis(b.Canvas(), "Hello world", b.Canvas()->TextWidth("Hel..."), out);
    EXPECT_EQ("Hel...", out);
    FitTextWithEllipsis(b.Canvas(), "Hello world", 1, out);
    EXPECT_EQ("", out);
    // Room for "..." but for no character before it: empty.
    FitTextWithEllipsis(b.Canvas(), "Hello world", b.Canvas()->TextWidth("..."), out);
    EXPECT_EQ("", out);
    FitTextWithEllipsis(b.Canvas(), "Hello world", b.Canvas()->TextWidth("H..."), out);
    EXPECT_EQ("H...", out);
}

TEST(SkinPaintRoutines, MaskedTextureModeTenLeavesThePartRow)
{
    // A 4 x 4 texture tile over its black mask.
    auto pic = Filled(4, 8, clBlack);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            PutPixel(*pic, x, y, clRed);
    TqMaskData m = OwnEntry(std::move(pic), 1, 1);
    auto target = Filled(10, 10, clBlue);
    TRect r = Rect(0, 0, 10, 10);
    PaintMaskedTexture(target.get(), r, EmptyCacheInfo, 10, m);
    EXPECT_TRUE(r.right <= r.left);   // reported covered
    EXPECT_EQ(clRed, PixelAt(*target, 7, 7));
    EXPECT_EQ(clBlue, PixelAt(*target, 8, 3));   // the right column: no parent, no colour
    EXPECT_EQ(clBlue, PixelAt(*target, 3, 9));   // the part row stays unpainted
    // Mode 0 tiles to the edges.
    target = Filled(10, 10, clBlue);
    r = Rect(0, 0, 10, 10);
    PaintMaskedTexture(target.get(), r, EmptyCacheInfo, 0, m);
    EXPECT_EQ(clRed, PixelAt(*target, 9, 9));
}

TEST(SkinPaintRoutines, TextureModes)
{
    // A 4 x 3 picture: a texture of the whole picture.
    auto pic = Filled(4, 3, clRed);
    PutPixel(*pic, 0, 0, clLime);
    TqMaskData m = OwnEntry(std::move(pic), 1, 0);
    struct Case {
        int Mode;
        TRect Left;        // what is left for the colour
        TPoint Painted;    // a pixel the texture covers
        TPoint Unpainted;  // a pixel it leaves
    } cases[] = {
        {0, Rect(0, 0, 0, 0), Point(9, 9), Point(-1, -1)},
        {2, Rect(0, 3, 10, 10), Point(9, 2), Point(0, 3)},
        {3, Rect(4, 0, 10, 10), Point(3, 9), Point(4, 0)},
        {6, Rect(0, 0, 10, 7), Point(0, 9), Point(0, 6)},
        {7, Rect(0, 0, 6, 10), Point(9, 0), Point(5, 0)},
        {10, Rect(0, 0, 0, 0), Point(9, 8), Point(0, 9)},
        {12, Rect(0, 0, 0, 0), Point(9, 9), Point(-1, -1)},   // tiles like 0
    };
    for (const Case& c : cases) {
        auto target = Filled(10, 10, clBlue);
        TRect r = Rect(0, 0, 10, 10);
        m.StretchMode = static_cast<std::int16_t>(c.Mode);
        PaintTexture(target->Canvas(), r, nullptr, c.Mode, m);
        if (c.Left.right > c.Left.left) {
            EXPECT_EQ(c.Left.left, r.left) << c.Mode;
            EXPECT_EQ(c.Left.top, r.top) << c.Mode;
            EXPECT_EQ(c.Left.right, r.right) << c.Mode;
            EXPECT_EQ(c.Left.bottom, r.bottom) << c.Mode;
        } else {
            EXPECT_TRUE(r.right <= r.left || r.bottom <= r.top) << c.Mode;
        }
        EXPECT_NE(clBlue, PixelAt(*target, c.Painted.x, c.Painted.y)) << c.Mode;
        if (c.Unpainted.x >= 0) {
            EXPECT_EQ(clBlue, PixelAt(*target, c.Unpainted.x, c.Unpainted.y)) << c.Mode;
        }
    }
}

// A tiled picture on a canvas whose DC has its origin moved (as when a
// part of a larger picture is painted): every pixel of the bitmap that the
// area covers shows the tile's column and row that fall on it, the same
// as with the origin at zero, also where the area begins outside the
// bitmap and the copying that doubles the tiled part would read pixels
// never drawn.
TEST(SkinPaintRoutines, TiledPictureUnderAMovedOrigin)
{
    // 7 x 5 tile, every pixel its own colour.
    auto tile = NewBitmap24(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            PutPixel(*tile, x, y, RGBToColor(static_cast<Byte>(20 + x * 30), static_cast<Byte>(40 + y * 40), 200));
    struct Case {
        const char* Name;
        POINT Viewport;
        POINT Window;
    } cases[] = {
        {"origin at zero", {0, 0}, {0, 0}},
        {"viewport moved left and up", {-60, -9}, {0, 0}},
        {"window origin moved right and down", {0, 0}, {60, 9}},
        {"viewport moved right and down", {25, 6}, {0, 0}},
        {"both moved", {-31, 4}, {10, -3}},
    };
    for (const Case& c : cases) {
        auto target = Filled(100, 30, clBlue);
        const HDC dc = target->Canvas()->Handle();
        SetViewportOrgEx(dc, c.Viewport.x, c.Viewport.y, nullptr);
        SetWindowOrgEx(dc, c.Window.x, c.Window.y, nullptr);
        // The area fits the bitmap in logical coordinates: only the origin
        // puts a part of it outside.
        const TRect area = Rect(0, 0, 100, 30);
        TileGraphic(target->Canvas(), area, tile.get());
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        const int dx = c.Viewport.x - c.Window.x;
        const int dy = c.Viewport.y - c.Window.y;
        int wrong = 0;
        std::string first;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) {
                const int lx = x - dx, ly = y - dy;
                const bool covered = lx >= area.left && lx < area.right && ly >= area.top && ly < area.bottom;
                const TColor want = covered ? PixelAt(*tile, (lx - area.left) % 7, (ly - area.top) % 5) : clBlue;
                if (PixelAt(*target, x, y) != want && wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ(0, wrong) << c.Name << ": pixels unlike the tile, the first at " << first;
    }
}

TEST(SkinPaintRoutines, MaskCornerRects)
{
    // One frame 8 x 4 over its mask; corners 2 wide and 2 high; transparent
    // runs at (0..1, 0) and (7, 0) and (0, 1).
    auto pic = Filled(8, 8, clRed);
    PutPixel(*pic, 0, 0, clFuchsia);
    PutPixel(*pic, 1, 0, clFuchsia);
    PutPixel(*pic, 7, 0, clFuchsia);
    PutPixel(*pic, 0, 1, clFuchsia);
    TqMaskData m = OwnEntry(std::move(pic), 1, 1);
    m.WL = m.WR = m.WT = m.WB = 2;
    TAOR rects;
    AddMaskCornerRects(rects, 100, m, false, 10);
    ASSERT_EQ(3u, rects.size());
    EXPECT_EQ(0, rects[0].left);
    EXPECT_EQ(2, rects[0].right);
    EXPECT_EQ(10, rects[0].top);
    EXPECT_EQ(99, rects[1].left);    // the right corner meets the window's right edge
    EXPECT_EQ(100, rects[1].right);
    EXPECT_EQ(11, rects[2].top);
}

} // namespace
