// The skinned label on a form that answers as a skinned form: the text
// colour that follows the skin (or not) and returns when the skin goes, a
// disabled label mixed from its font colour and its parent's background, and
// a skin section painted behind the text.
#include <gtest/gtest.h>

#include "../controls/ControlsHarness.h"
#include "framework/StrUtils.h"
#include "skin/windows/qLabel.h"
#include "skin/paint/qSkinPaint.h"
#include "tests/support/Contrast.h"

using namespace skincontrols;

namespace {

class SkinnedLabel : public TSkinnedParentTest {
protected:
    void SetUp() override
    {
        SkinName = "Basalt";
        ParentWidth = 300;
        ParentHeight = 200;
        ParentOfApplication = true;
        TSkinnedParentTest::SetUp();
    }
    void TearDown() override
    {
        Labels.clear();
        TSkinnedParentTest::TearDown();
    }
    TqLabel* Label(const String& Caption, TColor FontColor)
    {
        auto label = std::make_unique<TqLabel>(nullptr);
        label->Font()->SetName("Tahoma");
        label->Font()->SetHeight(-13);
        label->Font()->SetStyle({TFontStyle::fsBold});
        label->Font()->SetColor(FontColor);
        label->SetCaption(Caption);
        label->SetBounds(10, 10 + 30 * static_cast<int>(Labels.size()), label->Width(), label->Height());
        label->SetParent(Parent.get());
        Labels.push_back(std::move(label));
        return Labels.back().get();
    }

    std::vector<std::unique_ptr<TqLabel>> Labels;
};

TEST_F(SkinnedLabel, TheTextColourFollowsTheSkinOnlyWithUseSkinColor)
{
    const TColor own = 0x00336699;
    TqLabel* following = Label("Follows", own);
    TqLabel* keeping = Label("Keeps", own);
    keeping->UseSkinColor = false;
    const TColor skinColor = Manager->GetGlobalFontColor();
    ASSERT_NE(own, skinColor);
    auto painted = PaintLabel(following, ParentCacheColor);
    EXPECT_EQ(skinColor, following->Font()->Color());
    EXPECT_GT(pixels::CountColor(*painted, skinColor), 0) << "drawn in the skin's colour";
    PaintLabel(keeping, ParentCacheColor);
    EXPECT_EQ(own, keeping->Font()->Color());

    // The skin goes: the following label returns to the window text colour,
    // the other keeps its own.
    Manager->SetActive(false);
    Settle();
    EXPECT_EQ(clWindowText, following->Font()->Color());
    EXPECT_EQ(own, keeping->Font()->Color());
    PaintLabel(following, ParentCacheColor);
    EXPECT_EQ(clWindowText, following->Font()->Color()) << "no skin: nothing to follow";
}

// A disabled label under a skin: 40 % of its font colour over 60 % of its
// parent's background, faint by design; the parent answers no colour of its
// own skin, so its Color counts (set for each case).
TEST_F(SkinnedLabel, ADisabledLabelIsFortyPercentFontOverSixtyPercentBackground)
{
    struct {
        TColor Font, Parent, Mixed;
    } const cases[] = {
        // White on dark grey: (255 - 48) * 0.4 + 48 = 130.8.
        {0x00FFFFFF, 0x00303030, RGBToColor(131, 131, 131)},
        // Dark red on silver: red (128 - 192) * 0.4 + 192 = 166.4, green and
        // blue 115.2.
        {0x00000080, 0x00C0C0C0, RGBToColor(166, 115, 115)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Font) + " on " + std::to_string(c.Parent));
        Parent->SetColor(c.Parent);
        TqLabel* label = Label("Disabled", c.Font);
        label->UseSkinColor = false;
        label->SetEnabled(false);
        auto painted = PaintLabel(label, c.Parent);
        // The ink (the pixel farthest from the background) is the mix, and
        // the strokes are drawn in it.
        TColor ink = c.Parent;
        int strokes = 0;
        for (int y = 0; y < painted->Height(); ++y)
            for (int x = 0; x < painted->Width(); ++x) {
                const TColor p = paint_probe::PixelAt(*painted, x, y);
                if (gui::ContrastRatio(p, c.Parent) > gui::ContrastRatio(ink, c.Parent))
                    ink = p;
                strokes += Near(p, c.Mixed);
            }
        EXPECT_TRUE(Near(ink, c.Mixed)) << std::hex << "ink " << ink;
        EXPECT_GT(strokes, 10);
        EXPECT_EQ(0, pixels::CountColor(*painted, c.Font)) << "never the font colour itself";
        EXPECT_EQ(0, pixels::CountColor(*painted, static_cast<TColor>(ColorToRGB(clBtnHighlight)))) << "not embossed";

        // Without a skin the framework's greyed look.
        Manager->SetActive(false);
        Settle();
        auto greyed = PaintLabel(label, c.Parent);
        EXPECT_EQ(0, pixels::CountColor(*greyed, c.Mixed));
        EXPECT_GT(pixels::CountColor(*greyed, static_cast<TColor>(ColorToRGB(clBtnHighlight))), 0);
        Manager->SetActive(true);
        Settle();
        label->SetVisible(false);
    }
}

TEST_F(SkinnedLabel, ASkinSectionIsPaintedBehindTheTextButNeverTheFirst)
{
    TqLabel* label = Label("On a section", 0);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 120, 24);
    const TColor background = 0x00FF00FF;
    auto bare = PaintLabel(label, background);
    const int bareInk = paint_probe::InkCount(*bare, background);
    EXPECT_GT(bareInk, 0);
    EXPECT_LT(bareInk, 120 * 24 / 2) << "a transparent label draws its text only";

    label->SetSkinSection("PANEL");
    ASSERT_GT(Manager->FindSectionIndex("PANEL"), 0);
    auto onSection = PaintLabel(label, background);
    EXPECT_EQ(0, pixels::CountColor(*onSection, background)) << "the section covers the whole label";

    label->SetSkinSection(Manager->Skin().Sections[0].ClassName);
    EXPECT_TRUE(paint_probe::SamePixels(*bare, *PaintLabel(label, background)));
}

// An error painting the label's section is the skin's: one box for the
// loaded skin, naming it, however often the label repaints, and the text is
// still drawn.
TEST_F(SkinnedLabel, AnErrorPaintingItsSectionIsReportedOnceAndTheTextStillDrawn)
{
    struct TCleanUp {
        ~TCleanUp() { BeforeSectionPaint = nullptr; }
    } cleanUp;
    BeforeSectionPaint = [](const String& Name) {
        if (UpperCase(Name) == "PANEL")
            throw Exception("The section cannot be painted");
    };
    gui::MessageBoxAnswers answers;
    // A size of its own, so that no section picture painted before is
    // reused instead of painting.
    TqLabel* label = Label("On a section", 0);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 137, 29);
    label->SetSkinSection("PANEL");
    const TColor background = 0x00FF00FF;
    for (int i = 0; i < 20; ++i) {
        RedrawWindow(Parent->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PaintLabel(label, background);
        Settle();
    }
    ASSERT_EQ(1u, answers.Boxes.size());
    EXPECT_NE(String::npos, answers.Boxes[0].Text.find("The section cannot be painted")) << answers.Boxes[0].Text;
    EXPECT_NE(String::npos, answers.Boxes[0].Text.find("Skin: ")) << answers.Boxes[0].Text;
    auto painted = PaintLabel(label, background);
    EXPECT_GT(paint_probe::InkCount(*painted, background), 0) << "the text";
    EXPECT_EQ(1u, answers.Boxes.size());
}

}   // namespace
