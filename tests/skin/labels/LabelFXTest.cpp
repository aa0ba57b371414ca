// The effect label: its room for the shadow when it sizes itself, the shadow
// of small known texts against the blur and composition rule, the shadow
// values taken from the label or from the skin, the text colour by kind,
// the embossed disabled look, and the text's place under a layout.
// Labels are painted by WM_PRINT into bitmaps filled with what lies under
// them.
#include <gtest/gtest.h>

#include <string>

#include "../../support/TempDir.h"
#include "../controls/ControlsHarness.h"
#include "../support/SkinPictureBuilder.h"
#include "framework/Label.h"
#include "skin/paint/qTextShadow.h"
#include "skin/windows/qLabelFX.h"

using skincontrols::PaintLabel;
using skincontrols::ShippedManager;

namespace {

const TColor Under = 0x00906030;   // what lies under the labels

void UseFont(TControl* Label)
{
    Label->Font()->SetName("Tahoma");
    Label->Font()->SetHeight(-13);
}

// An effect label with the shadow set before its caption, so that its
// auto-size measures with it.
std::unique_ptr<TqLabelFX> EffectLabel(const String& Caption, TqShadowMode Mode, TColor Color, int Blur, int Distance)
{
    auto label = std::make_unique<TqLabelFX>(nullptr);
    UseFont(label.get());
    label->Shadow()->SetMode(Mode);
    label->Shadow()->SetColor(Color);
    label->Shadow()->SetBlurCount(Blur);
    label->Shadow()->SetDistance(Distance);
    label->Kind()->SetKindType(ktCustom);
    label->Kind()->SetColor(0x0000C000);
    label->SetCaption(Caption);
    return label;
}

// The same text measured without any shadow.
TSize PlainSize(const String& Caption)
{
    TqLabelFX plain(nullptr);
    UseFont(&plain);
    plain.Shadow()->SetMode(smNone);
    plain.SetCaption(Caption);
    return TSize{plain.Width(), plain.Height()};
}

TEST(LabelFX, AutoSizeLeavesRoomForTheShadow)
{
    const TSize plain = PlainSize("Shadow");
    ASSERT_GT(plain.cx, 20);
    const struct {
        const char* Name;
        TqShadowMode Mode;
        TColor Color;
        int Blur, Distance;
        int TopLeft, RightBottom;
    } cases[] = {
        {"distance 1, 4 passes", smCustom, clBlack, 4, 1, -3, 5},
        {"own values without a skin", smSkin1, clBlack, 4, 1, -3, 5},
        {"distance 2, 8 passes", smCustom, clSilver, 8, 2, -6, 10},
        {"distance above the passes", smCustom, clBlack, 1, 3, 0, 4},
        {"no passes", smCustom, clBlack, 0, 1, 0, 0},
        {"no colour", smCustom, clNone, 4, 1, 0, 0},
        {"no shadow at all", smNone, clBlack, 4, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto label = EffectLabel("Shadow", c.Mode, c.Color, c.Blur, c.Distance);
        const int grow = c.RightBottom - c.TopLeft;
        EXPECT_EQ(plain.cx + grow, label->Width());
        EXPECT_EQ(plain.cy + grow, label->Height());
        if (c.Mode != smNone) {
            EXPECT_EQ(c.TopLeft, label->MarginTopLeft());
            EXPECT_EQ(c.RightBottom, label->MarginRightBottom());
        }
    }
}

// Pixels of Bmp that are exactly Color.
// The picture the rule gives for the label's caption over a uniform
// background: the text's shape moved by the distance inside the measured
// margins, blurred, the shadow laid over the background, the text on top.
std::unique_ptr<TBitmap> ExpectedPicture(TqLabelFX* Label, TColor Background, TColor Shadow, int Blur, int Distance,
                                         TColor Ink)
{
    const int w = Label->Width();
    const int h = Label->Height();
    const TRect text = Rect(-Label->MarginTopLeft(), -Label->MarginTopLeft(), w - Label->MarginRightBottom(),
                            h - Label->MarginRightBottom());
    const UINT flags = DT_EXPANDTABS | DT_LEFT;
    TBitmap mask(w, h, TPixelFormat::pf32bit);
    paint_probe::Clear(mask, clBlack);
    TCanvas* m = mask.Canvas();
    m->Font()->Assign(Label->Font());
    m->Font()->SetColor(clWhite);
    m->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect shape = text;
    OffsetRect(&shape, Distance, Distance);
    m->DrawTextRect(Label->Caption(), shape, flags);
    TqBlurBuffer blur;
    blur.Blur(mask, Blur);
    auto picture = std::make_unique<TBitmap>(w, h, TPixelFormat::pf24bit);
    paint_probe::Clear(*picture, Background);
    ComposeShadow(*picture, blur, Shadow, true, 0);
    TCanvas* p = picture->Canvas();
    p->Font()->Assign(Label->Font());
    p->Font()->SetColor(Ink);
    p->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect r = text;
    p->DrawTextRect(Label->Caption(), r, flags);
    return picture;
}

TEST(LabelFX, ShadowOfAKnownTextFollowsTheBlurAndCompositionRule)
{
    const struct {
        int Blur, Distance;
        TColor Shadow;
    } cases[] = {{1, 1, clBlack}, {4, 1, clBlack}, {2, 3, 0x000000FF}, {8, 2, clSilver}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Blur << " passes, distance " << c.Distance);
        auto label = EffectLabel("Ab", smCustom, c.Shadow, c.Blur, c.Distance);
        auto painted = PaintLabel(label.get(), Under);
        auto expected = ExpectedPicture(label.get(), Under, c.Shadow, c.Blur, c.Distance, 0x0000C000);
        EXPECT_TRUE(paint_probe::SamePixels(*expected, *painted));
        // Where no shadow reaches, the background comes back a little
        // darker (each channel times 255 shr 8): the bottom-left corner.
        EXPECT_EQ(static_cast<TColor>(0x008F5F2F), paint_probe::PixelAt(*painted, 0, label->Height() - 1));
        // The text in its colour, and shadow pixels around it.
        const int text = pixels::CountColor(*painted, 0x0000C000);
        EXPECT_GT(text, 0);
        EXPECT_GT(painted->Width() * painted->Height() - pixels::CountColor(*painted, 0x008F5F2F) - text, 20);
    }
}

TEST(LabelFX, AnOpaqueLabelLaysItsShadowOverItsColour)
{
    auto label = EffectLabel("Ab", smCustom, clBlack, 4, 1);
    label->SetTransparent(false);
    label->SetColor(clCream);
    auto painted = PaintLabel(label.get(), 0x00FF00FF);
    auto expected = ExpectedPicture(label.get(), clCream, clBlack, 4, 1, 0x0000C000);
    EXPECT_TRUE(paint_probe::SamePixels(*expected, *painted));
    EXPECT_EQ(0, pixels::CountColor(*painted, 0x00FF00FF)) << "nothing of what lay under shows";
}

TEST(LabelFX, NoBlurOrNoColourDrawsThePlainText)
{
    for (const auto& [blur, color] : {std::pair{0, clBlack}, std::pair{4, clNone}}) {
        SCOPED_TRACE(blur);
        auto label = EffectLabel("Plain text", smCustom, color, blur, 1);
        TqLabelFX plain(nullptr);
        UseFont(&plain);
        plain.Shadow()->SetMode(smNone);
        plain.Font()->SetColor(0x0000C000);
        plain.SetCaption("Plain text");
        ASSERT_EQ(plain.Width(), label->Width());
        ASSERT_EQ(plain.Height(), label->Height());
        EXPECT_TRUE(paint_probe::SamePixels(*PaintLabel(&plain, Under), *PaintLabel(label.get(), Under)));
    }
}

TEST(LabelFX, Skin1TakesTheSkinsShadowOrTheLabelsOwnWhenTheSkinHasNone)
{
    const struct {
        const char* Skin;
        int Blur, Offset;   // as the skins' descriptions give them
        bool TakenOut;      // the loaded skin's label shadow set to none (blur -1)
    } skins[] = {{"Basalt", 2, 1, false}, {"Clearwater", 2, 1, false}, {"Terracotta", 3, 2, false},
                 {"Terracotta", -1, 2, true}};
    for (const auto& s : skins) {
        SCOPED_TRACE(std::string(s.Skin) + (s.TakenOut ? " without its label shadow" : ""));
        auto manager = ShippedManager(s.Skin);
        ASSERT_TRUE(manager->SkinData().Loaded);
        const TqSkinData& header = manager->Skin().Header;
        // No stored skin is without a label shadow: one is made so here.
        if (s.TakenOut)
            const_cast<TqSkinData&>(header).Shadow1Blur = -1;
        ASSERT_EQ(s.Blur, header.Shadow1Blur);
        // The label's own values: not the defaults, so that taking them
        // shows.
        auto skin1 = EffectLabel("Ab", smSkin1, 0x00FF0000, 6, 2);
        const bool own = s.Blur == -1;
        const TColor color = own ? 0x00FF0000 : static_cast<TColor>(ColorToRGB(header.Shadow1Color));
        auto custom = EffectLabel("Ab", smCustom, color, own ? 6 : s.Blur, own ? 2 : s.Offset);
        int topLeft = 0, rightBottom = 0;
        ShadowMargins(own ? 2 : s.Offset, own ? 6 : s.Blur, topLeft, rightBottom);
        EXPECT_EQ(topLeft, skin1->MarginTopLeft());
        EXPECT_EQ(rightBottom, skin1->MarginRightBottom());
        EXPECT_EQ(color, skin1->Shadow()->ColorInUse());
        ASSERT_EQ(custom->Width(), skin1->Width());
        EXPECT_TRUE(paint_probe::SamePixels(*PaintLabel(custom.get(), Under), *PaintLabel(skin1.get(), Under)));
    }
}

// A skin whose label shadow claims the farthest offset and the most blur
// passes a number can hold: the effect label takes them as read, within 16
// each, so it grows by at most 32 and blurs a mask of its own size (a skin's
// 4096 and 64 made each label about 4400 pixels square, blurred 64 times).
TEST(LabelFX, AnExtremeSkinShadowKeepsTheLabelSmall)
{
    testfs::TempDir dir("labelshadow");
    const struct {
        const char* Case;
        const char* Offset;
        const char* Blur;
        int Distance, Passes;   // as the label uses them
    } cases[] = {
        {"offset 4096, blur 64", "4096", "64", 16, 16},
        {"offset -2147483648, blur 2147483647", "-2147483648", "2147483647", -16, 16},
    };
    const TSize plain = PlainSize("About");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        testfs::WriteBytes(dir / "Far.zvk",
                           skintest::PackEntries({{"Options.dat", std::string(skintest::FrameSkinLines) +
                                                                      "[GLOBALINFO]\r\nSHADOW1COLOR=0\r\nSHADOW1OFFSET=" +
                                                                      c.Offset + "\r\nSHADOW1BLUR=" + c.Blur + "\r\n"},
                                                  {"MASTER.BMP", skintest::FrameMasterBmp()}}));
        auto manager = std::make_unique<TqSkinManager>(nullptr);
        manager->SetSkinDirectory(testfs::PathStr(dir.Path()));
        manager->SetSkinName("Far");
        ASSERT_TRUE(manager->SkinData().Loaded);
        auto skin1 = EffectLabel("About", smSkin1, clBlack, 4, 1);
        EXPECT_LE(skin1->Width(), plain.cx + 32);
        EXPECT_LE(skin1->Height(), plain.cy + 32);
        const auto painted = PaintLabel(skin1.get(), Under);
        EXPECT_LE(skin1->BlurBufferSize(), 2u * static_cast<std::size_t>((plain.cx + 34) * (plain.cy + 34)));
        // The same as a label given those values of its own.
        auto custom = EffectLabel("About", smCustom, clBlack, c.Passes, c.Distance);
        ASSERT_EQ(custom->Width(), skin1->Width());
        ASSERT_EQ(custom->Height(), skin1->Height());
        EXPECT_TRUE(paint_probe::SamePixels(*PaintLabel(custom.get(), Under), *painted));
    }
}

TEST(LabelFX, TextColourByKind)
{
    auto manager = ShippedManager("Clearwater");
    auto& sections = const_cast<TqSkinModel&>(manager->Skin()).Sections;
    const std::size_t info = static_cast<std::size_t>(manager->Skin().Common.GlobalInfo);
    ASSERT_LT(info, sections.size());
    const TColor shipped = sections[info].TCLeft;
    const struct {
        const char* Name;
        TqKindType Kind;
        TColor Contour;   // GLOBALINFO's TCLEFT for the case
        TColor Expected;
    } cases[] = {
        {"standard: the label's colour", ktStandard, -1, 0x00123456},
        {"custom: the kind's colour", ktCustom, 0x00FF8000, 0x0000C000},
        {"skin without a contour: the kind's colour", ktSkin, -1, 0x0000C000},
        {"skin with a contour: the contour", ktSkin, 0x00FF8000, 0x00FF8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        sections[info].TCLeft = c.Contour;
        auto label = EffectLabel("MMM", smCustom, clBlack, 0, 1);
        label->Kind()->SetKindType(c.Kind);
        label->SetColor(0x00123456);
        auto painted = PaintLabel(label.get(), Under);
        EXPECT_GT(pixels::CountColor(*painted, c.Expected), 0) << "text in the expected colour";
    }
    sections[info].TCLeft = shipped;
}

TEST(LabelFX, DisabledIsEmbossedAndNeverBlurred)
{
    for (const char* skin : {"", "Basalt"}) {
        SCOPED_TRACE(*skin ? skin : "no skin");
        std::unique_ptr<TqSkinManager> manager = *skin ? ShippedManager(skin) : nullptr;
        auto label = EffectLabel("Ab", smCustom, clBlack, 4, 1);
        TLabel framework(nullptr);
        UseFont(&framework);
        framework.SetTransparent(true);
        framework.SetAutoSize(false);
        framework.SetBounds(0, 0, label->Width(), label->Height());
        framework.SetCaption("Ab");
        label->SetEnabled(false);
        framework.SetEnabled(false);
        auto painted = PaintLabel(label.get(), Under);
        // The framework's greyed text at the rectangle, highlight one pixel
        // down and right under the shadow colour; nothing else changed.
        EXPECT_TRUE(paint_probe::SamePixels(*PaintLabel(&framework, Under), *painted));
        EXPECT_GT(pixels::CountColor(*painted, static_cast<TColor>(ColorToRGB(clBtnShadow))), 0);
        EXPECT_GT(pixels::CountColor(*painted, static_cast<TColor>(ColorToRGB(clBtnHighlight))), 0);
        EXPECT_EQ(Under, paint_probe::PixelAt(*painted, 0, painted->Height() - 1)) << "no shadow composition";
    }
}

TEST(LabelFX, AWrappedLabelKeepsItsWidthWhenMeasuredAgain)
{
    // Wrapped text is measured in the width beside the shadow's room: a
    // label that sizes itself again and again stays as it is.
    auto label = EffectLabel("several short words that wrap in a narrow label", smCustom, clBlack, 4, 1);
    label->SetWordWrap(true);
    label->SetWidth(90);
    label->SetAutoSize(true);   // measures within 90 pixels
    const int width = label->Width();
    const int height = label->Height();
    EXPECT_LE(width, 90);
    EXPECT_GT(height, 3 * (PlainSize("x").cy)) << "wrapped onto several lines";
    for (int i = 0; i < 3; ++i) {
        label->SetAutoSize(true);   // measures again
        EXPECT_EQ(width, label->Width());
        EXPECT_EQ(height, label->Height());
    }
}

TEST(LabelFX, ALaidOutTextKeepsItsShadowUnderIt)
{
    // Centred in a taller label, the text and its shadow are the top
    // label's, moved down by the centring offset.
    auto top = EffectLabel("Ab", smCustom, clBlack, 4, 1);
    auto centred = EffectLabel("Ab", smCustom, clBlack, 4, 1);
    const int measured = top->Height();
    for (TqLabelFX* l : {top.get(), centred.get()}) {
        l->SetAutoSize(false);
        l->SetHeight(measured + 40);
    }
    centred->SetLayout(tlCenter);
    auto a = PaintLabel(top.get(), Under);
    auto b = PaintLabel(centred.get(), Under);
    const int offset = 20;
    int differ = 0;
    for (int y = 0; y < measured; ++y)
        for (int x = 0; x < a->Width(); ++x)
            differ += paint_probe::PixelAt(*a, x, y) != paint_probe::PixelAt(*b, x, y + offset);
    EXPECT_EQ(0, differ);
    EXPECT_EQ(Under, paint_probe::PixelAt(*b, 0, 0)) << "above the laid-out text nothing is composed";
}

}   // namespace
