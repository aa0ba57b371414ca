// Vantrel's status bar, send-ID panel and its label, and the about box's
// effect labels, drawn from each of our skins once the forms are skinned:
// the bar's every pixel from its skin picture, the panel in its low panel
// section, the label in the skin's text colour, the about box's labels with
// the skin's shadow or, where a skin has none, their own. Screenshots of the
// main window and the about box under each skin.
#include "tests/manager/VantrelFixture.h"

#include <algorithm>
#include <cstdlib>

#include "framework/Application.h"

namespace vantrel_test {
namespace {

// The kit's output folder of this build tree, as Wine reaches it (drive Z:).
String SkinsFolder()
{
    String path = "Z:" + String(SKIN_OUTPUT_DIR);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

class VantrelSkinnedTest : public VantrelTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        VantrelTest::SetUp();
        // The skin chosen from the kit's folder (Terracotta is not one
        // Vantrel carries); the forms are skinned by the program's own
        // form providers.
        TqSkinManager* m = Main->qSkinManager1;
        m->SetSkinDirectory(SkinsFolder());
        m->SetSkinName(GetParam());
        gui::Settle();
    }
};

TEST_P(VantrelSkinnedTest, StatusBarPanelAndLabelAreDrawnFromTheSkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    ASSERT_TRUE(m->SkinData().Loaded);
    ASSERT_EQ(GetParam(), m->SkinName());
    Main->SetBounds(40, 30, Main->Width(), Main->Height());
    Main->ShowStatus("Channel 3 read");
    gui::Settle();
    gui::SaveScreenshot(Main, Application->ExePath() + "vantrel-skinned-" + GetParam() + ".png");

    TqStatusBar* bar = Main->qStatusBar1;
    ASSERT_TRUE(bar->SkinData()->IsSkinned());
    EXPECT_EQ(m->FindSectionIndex("STATUSBAR"), bar->SkinData()->SkinIndex);
    // On the screen the bar is its skin picture, text included.
    auto shown = gui::CaptureControl(bar);
    TBitmap* cache = bar->SkinData()->CacheBmp.get();
    ASSERT_EQ(bar->Width(), cache->Width());
    int differ = 0;
    for (int y = 0; y < bar->Height(); ++y)
        for (int x = 0; x < bar->Width(); ++x)
            differ += gui::PixelAt(shown.get(), x, y) != gui::PixelAt(cache, x, y);
    EXPECT_EQ(0, differ);
    EXPECT_EQ("Channel 3 read", Status());

    EXPECT_TRUE(Main->qPanel1->SkinData()->IsSkinned());
    EXPECT_EQ(m->FindSectionIndex("PANEL_LOW"), Main->qPanel1->SkinData()->SkinIndex);
    EXPECT_EQ(m->GetGlobalFontColor(), Main->qLabel1->Font()->Color()) << "the send-ID label in the skin's text colour";
}

// Pixels of Shown within R that a shadow of colour Shadow explains: unlike
// the background Bare there, and in every channel between the background
// and the shadow colour (a blend of the two).
int ShadowPixels(TBitmap& Shown, TBitmap& Bare, const TRect& R, TColor Shadow)
{
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x) {
            const COLORREF p = gui::PixelAt(&Shown, x, y);
            const COLORREF b = gui::PixelAt(&Bare, x, y);
            bool changed = false;
            bool between = true;
            for (int shift : {0, 8, 16}) {
                const int pc = (p >> shift) & 0xFF, bc = (b >> shift) & 0xFF, sc = (Shadow >> shift) & 0xFF;
                changed = changed || std::abs(pc - bc) > 8;
                between = between && pc >= std::min(bc, sc) - 3 && pc <= std::max(bc, sc) + 3;
            }
            n += changed && between ? 1 : 0;
        }
    return n;
}

TEST_P(VantrelSkinnedTest, TheAboutBoxLabelsHaveTheirShadows)
{
    const TqSkinData& skin = Main->qSkinManager1->Skin().Header;
    const bool own = skin.Shadow1Blur == -1;
    Main->SetBounds(120, 60, Main->Width(), Main->Height());
    gui::Settle();
    const std::vector<TqLabelFX*> labels = {About->qLabelFX3, About->qLabelFX1, About->qLabelFX2, About->qLabelFX4};
    // The about box as shown (with each label's place and shadow colour
    // then), without its labels, and with the labels' text alone: the same
    // text colour, no shadow (a custom shadow of no blur).
    std::unique_ptr<TBitmap> shown, bare, textAlone;
    std::vector<TRect> places;
    std::vector<TColor> colours;
    bool closed = false;
    gui::ModalScript script([&](TCustomForm* Form) {
        gui::Settle();
        gui::SaveScreenshot(Form, Application->ExePath() + "vantrel-about-" + GetParam() + ".png");
        shown = gui::Capture(Form->Handle());
        for (TqLabelFX* label : labels) {
            places.push_back(label->BoundsRect());
            colours.push_back(label->Shadow()->ColorInUse());
            label->SetVisible(false);
        }
        gui::Settle();
        bare = gui::Capture(Form->Handle());
        std::vector<int> blurs;
        for (TqLabelFX* label : labels) {
            label->SetVisible(true);
            blurs.push_back(label->Shadow()->BlurCount());
            label->Shadow()->SetMode(smCustom);
            label->Shadow()->SetBlurCount(0);
        }
        gui::Settle();
        textAlone = gui::Capture(Form->Handle());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->Shadow()->SetMode(smSkin1);
            labels[i]->Shadow()->SetBlurCount(blurs[i]);
        }
        closed = true;
        Form->Close();
    }, 10000);
    GuardCallback([&] { Main->ToolButton9->Click(); });
    ASSERT_TRUE(closed);
    ASSERT_EQ(labels.size(), colours.size());
    // Each label's shadow colour as drawn: the skin's, or the label's own
    // where the skin has no label shadow (silver for the program's name,
    // black for the others).
    const TColor skinShadow = static_cast<TColor>(ColorToRGB(skin.Shadow1Color));
    EXPECT_EQ(own ? ColorToRGB(clSilver) : skinShadow, colours[0]);
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_EQ(own ? clBlack : skinShadow, colours[i]) << gui::Utf8(labels[i]->Caption());
    EXPECT_EQ(8, About->qLabelFX3->Shadow()->BlurCount());
    EXPECT_EQ(2, About->qLabelFX3->Shadow()->Distance());
    EXPECT_EQ(clGreen, About->qLabelFX3->Kind()->Color());
    EXPECT_EQ(clCream, About->qLabelFX3->Color());

    // On the screen: around each label's text lie pixels blended from the
    // background towards that shadow colour, far more of them than the
    // text alone gives.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(gui::Utf8(labels[i]->Caption()));
        const int withShadow = ShadowPixels(*shown, *bare, places[i], colours[i]);
        const int text = ShadowPixels(*textAlone, *bare, places[i], colours[i]);
        EXPECT_GT(withShadow, 3 * text + 30) << text << " for the text alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, VantrelSkinnedTest, ::testing::Values("Basalt", "Clearwater", "Terracotta"));

}   // namespace
}   // namespace vantrel_test
