// Vantrel's status bar, send-ID panel and its label, and the about box's
// effect labels, drawn from each of our skins once the forms are skinned:
// the bar's every pixel from its skin picture, the panel in its low panel
// section, the label in the skin's text colour, the about box's labels with
// the skin's shadow or, where a skin has none, their own; the about box's
// labels and a selected table cell legible on what they stand on. Screenshots
// of the main window and the about box under each skin.
#include "tests/manager/VantrelFixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "framework/Application.h"
#include "tests/support/Contrast.h"
#include "tests/support/TextReading.h"

namespace vantrel_test {
namespace {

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

// The about box as shown (with each label's place and shadow colour then),
// without its labels, and with the labels' text alone: the same text colour,
// no shadow (a custom shadow of no blur).
struct TAboutPictures {
    std::vector<TqLabelFX*> Labels;
    std::unique_ptr<TBitmap> Shown, Bare, TextAlone;
    std::vector<TRect> Places;
    std::vector<TColor> Colours;
};

void CaptureAboutBox(TFmMain* Main, vantrel::TFmAbout* About, const char* Skin, TAboutPictures& P)
{
    Main->SetBounds(120, 60, Main->Width(), Main->Height());
    gui::Settle();
    P.Labels = {About->qLabelFX3, About->qLabelFX1, About->qLabelFX2, About->qLabelFX4};
    bool closed = false;
    gui::ModalScript script([&](TCustomForm* Form) {
        gui::Settle();
        gui::SaveScreenshot(Form, Application->ExePath() + "vantrel-about-" + Skin + ".png");
        P.Shown = gui::Capture(Form->Handle());
        for (TqLabelFX* label : P.Labels) {
            P.Places.push_back(label->BoundsRect());
            P.Colours.push_back(label->Shadow()->ColorInUse());
            label->SetVisible(false);
        }
        gui::Settle();
        P.Bare = gui::Capture(Form->Handle());
        std::vector<int> blurs;
        for (TqLabelFX* label : P.Labels) {
            label->SetVisible(true);
            blurs.push_back(label->Shadow()->BlurCount());
            label->Shadow()->SetMode(smCustom);
            label->Shadow()->SetBlurCount(0);
        }
        gui::Settle();
        P.TextAlone = gui::Capture(Form->Handle());
        for (std::size_t i = 0; i < P.Labels.size(); ++i) {
            P.Labels[i]->Shadow()->SetMode(smSkin1);
            P.Labels[i]->Shadow()->SetBlurCount(blurs[i]);
        }
        closed = true;
        Form->Close();
    }, 10000);
    Main->ToolButton9->Click();
    ASSERT_TRUE(closed);
}

TEST_P(VantrelSkinnedTest, TheAboutBoxLabelsHaveTheirShadows)
{
    const TqSkinData& skin = Main->qSkinManager1->Skin().Header;
    const bool own = skin.Shadow1Blur == -1;
    TAboutPictures pictures;
    GuardCallback([&] { CaptureAboutBox(Main, About, GetParam(), pictures); });
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<TqLabelFX*>& labels = pictures.Labels;
    const std::vector<TRect>& places = pictures.Places;
    const std::vector<TColor>& colours = pictures.Colours;
    TBitmap& shown = *pictures.Shown;
    TBitmap& bare = *pictures.Bare;
    TBitmap& textAlone = *pictures.TextAlone;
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
        const int withShadow = ShadowPixels(shown, bare, places[i], colours[i]);
        const int text = ShadowPixels(textAlone, bare, places[i], colours[i]);
        EXPECT_GT(withShadow, 3 * text + 30) << text << " for the text alone";
    }
}

TEST_P(VantrelSkinnedTest, TheAboutBoxLabelsReadOnTheirBackground)
{
    TAboutPictures pictures;
    GuardCallback([&] { CaptureAboutBox(Main, About, GetParam(), pictures); });
    ASSERT_FALSE(HasFatalFailure());
    for (std::size_t i = 0; i < pictures.Labels.size(); ++i) {
        SCOPED_TRACE(gui::Utf8(pictures.Labels[i]->Caption()));
        const gui::TTextReading text = gui::ReadText(*pictures.TextAlone, *pictures.Bare, *pictures.Shown, pictures.Places[i]);
        EXPECT_GT(text.Strokes, 20) << "no text found";
        EXPECT_GE(text.OnBox, 4.5) << "ink " << std::hex << text.Ink;
        EXPECT_GE(text.OnShown, 4.5) << "ink " << std::hex << text.Ink << " over its shadow";
    }
}

// A selected cell of the active table, its text against the selection
// colour it stands on: the selection colour is the most frequent pixel of
// the cell inside its focus rectangle, the text's ink the pixel farthest
// from it.
TEST_P(VantrelSkinnedTest, ASelectedCellReadsOnTheSelection)
{
    TProStringGrid* grid = Main->ChannelGrid(Main->RedMems->ActivePageIndex());
    // A code's name in the second column, as a read or an edit puts it.
    const int col = 1;
    const int row = 2;
    ASSERT_GT(grid->ColCount(), col);
    ASSERT_GT(grid->RowCount(), row);
    grid->SetCells(col, row, "TV power 12");
    gui::Click(grid);
    SelectCell(col, row);
    gui::Settle();
    const TRect cell = grid->CellRect(col, row);
    auto shown = gui::CaptureControl(grid);
    gui::SaveScreenshot(Main, Application->ExePath() + "vantrel-selected-" + GetParam() + ".png");
    std::map<COLORREF, int> counts;
    // Inside the focus rectangle and the cell's lines.
    for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
        for (int x = cell.left + 3; x < cell.right - 3; ++x)
            ++counts[gui::PixelAt(shown.get(), x, y)];
    ASSERT_FALSE(counts.empty());
    const COLORREF back = std::max_element(counts.begin(), counts.end(), [](const auto& A, const auto& B) {
                              return A.second < B.second;
                          })->first;
    double ink = 1.0;
    for (const auto& [colour, n] : counts)
        ink = std::max(ink, gui::ContrastRatio(colour, back));
    EXPECT_NE(back, ColorToRGB(grid->Color())) << "the cell is not shown selected";
    EXPECT_GE(ink, 3.0) << "text on the selection " << std::hex << back;
}

INSTANTIATE_TEST_SUITE_P(Skins, VantrelSkinnedTest,
                         ::testing::Values("Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"));

}   // namespace
}   // namespace vantrel_test
