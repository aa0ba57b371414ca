// The floating footer: what its settings do to the grid, the template of
// the custom preview, hints and clicks over its columns, and its painting.

#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/HintWindow.h"
#include "framework/Stream.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/PictureContainer.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/FooterPanel.h"
#include "grid/interaction/GridFooter.h"
#include "tests/support/GuiHarness.h"

namespace {

// Drives a grid's floating footer on a shown form. The Footer fixture builds a 5 x 8 grid of 80 x
// 20 cells, each reading "c<col>r<row>", shows and settles the form, then gives each test the
// footer settings F and the panel P that draws the strip. Tests change settings through F and
// watch the effects on the grid (FixedFooters, HideLastRow) and on P: height, hints, clicks and
// painted pixels. TearDown deletes only the form. A last test swaps CalcFooter in a subclass to
// trace which change notifications reach it.
class Footer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = gui::NewForm(Bounds(60, 60, 560, 300));
        G = gui::PlaceOn<TProStringGrid>(Form, Bounds(8, 8, 520, 240));
        G->SetColCount(5);
        G->SetRowCount(8);
        G->SetDefaultColWidth(80);
        G->SetDefaultRowHeight(20);
        for (int R = 0; R < 8; ++R)
            for (int C = 0; C < 5; ++C)
                G->SetCells(C, R, "c" + std::to_string(C) + "r" + std::to_string(R));
        Form->Show();
        // Lets the shown form handle its pending messages so sizes and painting are in place
        // before F and P are read.
        gui::Settle();
        F = G->FloatingFooter();
        P = G->Footer().Panel();
    }
    void TearDown() override { delete Form; }

    // The fixture deletes Form; G, F and P are only borrowed from it.
    TForm* Form = nullptr;
    TProStringGrid* G = nullptr;
    TFloatingFooter* F = nullptr;
    TFooterPanel* P = nullptr;
};

} // namespace

TEST_F(Footer, VisibleAndStyleActOnTheGrid)
{
    F->SetVisible(true);
    EXPECT_EQ(P->Height(), 19);
    EXPECT_TRUE(P->Visible());
    // Showing in the default style both adds a footer row and hides the grid's last row.
    EXPECT_EQ(G->FixedFooters(), 1);
    EXPECT_TRUE(G->HideLastRow);
    // The default row height is the footer's height: a shown strip follows.
    G->SetDefaultRowHeight(26);
    EXPECT_EQ(P->Height(), 26);
    G->SetDefaultRowHeight(20);
    EXPECT_EQ(P->Height(), 20);
    // Column preview releases the last row but leaves the footer count alone.
    F->SetFooterStyle(fsColumnPreview);
    EXPECT_FALSE(G->HideLastRow);
    EXPECT_EQ(G->FixedFooters(), 1) << "only Visible writes FixedFooters";
    // Hiding zeroes the panel height and the footer count.
    F->SetVisible(false);
    EXPECT_EQ(P->Height(), 0);
    EXPECT_EQ(G->FixedFooters(), 0);
    EXPECT_FALSE(G->HideLastRow);
    F->SetVisible(true);
    EXPECT_EQ(G->FixedFooters(), 0);
    EXPECT_FALSE(G->HideLastRow);

    // Assign makes the target visible through the setter but keeps its
    // own border colour and its panel's ShowHint.
    TProStringGrid Other(Form);
    Other.SetParent(Form);
    Other.FloatingFooter()->SetBorderColor(clRed);
    F->SetBorderColor(clBlue);
    F->SetShowHint(true);
    F->SetFooterStyle(fsFixedLastRow);
    // Visibility and style come through, so the target gains a footer row and hides its last row;
    // its border colour stays red, and ShowHint is copied to the footer but not to its panel.
    Other.FloatingFooter()->Assign(F);
    EXPECT_TRUE(Other.FloatingFooter()->Visible());
    EXPECT_EQ(Other.FixedFooters(), 1);
    EXPECT_TRUE(Other.HideLastRow);
    EXPECT_EQ(Other.FloatingFooter()->BorderColor(), clRed);
    EXPECT_TRUE(Other.FloatingFooter()->ShowHint());
    EXPECT_FALSE(Other.Footer().Panel()->ShowHint());
}

TEST_F(Footer, TemplateExpansion)
{
    // Row 3 is current, so each <#n> takes column n of row 3.
    G->SetRow(3);
    struct Case {
        const char* Template;
        const char* Shown;
    } Cases[] = {
        {"plain text", "plain text"},
        {"<#1> and <#2>", "c1r3 and c2r3"},
        {"<b><#4></b>!", "<b>c4r3</b>!"},
        {"a<#x>b", "ab"},
        {"<#99>|", "|"},
        {"x <#2", "x <#2"},
        {"<#1> <#", "c1r3 <#"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(P->ExpandTemplate(C.Template), C.Shown) << C.Template;
}

TEST_F(Footer, HintsAndClicksReportTheColumnUnderTheMouse)
{
    G->SetColCount(9);
    G->SetFixedCols(1);
    // With one fixed column scrolled to column 2, panel x 0-79 is column 0, 80-159 column 2,
    // 160-239 column 3, 240-319 column 4.
    G->SetLeftCol(2);
    ASSERT_EQ(G->LeftCol(), 2);
    F->SetVisible(true);
    gui::Settle();
    std::vector<std::string> Hints;
    // The event receives the last row, 7, and the column; its text becomes the hint.
    G->OnGridHint = [&](TObject*, int R, int C, String& H) {
        Hints.push_back(std::to_string(R) + "," + std::to_string(C));
        H = "col " + std::to_string(C);
    };
    String Hint;
    // ShowHint off: no hint, yet the event runs.
    EXPECT_EQ(P->CMHintShow(100, Hint), 1);
    EXPECT_EQ(P->HintColumn(), -1);
    F->SetShowHint(true);
    EXPECT_EQ(P->CMHintShow(100, Hint), 0);
    EXPECT_EQ(P->HintColumn(), 2) << "x 100 lies over the first scrolled column, column 2";
    EXPECT_EQ(Hint, "col 2");
    EXPECT_EQ(P->CMHintShow(40, Hint), 0);
    EXPECT_EQ(P->HintColumn(), 0) << "over the fixed column that column is reported";
    EXPECT_EQ(P->CMHintShow(1000, Hint), 0);
    EXPECT_EQ(P->HintColumn(), -1) << "right of the last column";
    // Three events: the ShowHint-off call, x 100 and x 40; x 1000 lies over no column and fires
    // none.
    const std::vector<std::string> Expected = {"7,2", "7,2", "7,0"};
    EXPECT_EQ(Hints, Expected);

    // The hint machinery asks the panel for the column under the mouse.
    const TPoint Over = P->ClientToScreen(TPoint{250, 5});
    // Moves the real cursor to x 250, column 4, so the hint machinery finds that column itself.
    SetCursorPos(Over.x, Over.y);
    THintWindow* Shown = HintShowNow(P);
    ASSERT_NE(Shown, nullptr);
    EXPECT_EQ(Shown->Caption(), "col 4");
    EXPECT_EQ(P->HintColumn(), 4);
    HintCancel();

    std::vector<std::string> Clicks;
    G->OnClick = [&](TObject*) { Clicks.push_back("click"); };
    G->OnClickCell = [&](TObject*, int R, int C) {
        Clicks.push_back("cell " + std::to_string(R) + "," + std::to_string(C));
    };
    gui::ClickAt(P, 170, 5);
    gui::ClickAt(P, 10, 5);
    // Each click fires OnClick and then OnClickCell for row 7: x 170 is column 3, x 10 column 0.
    const std::vector<std::string> ExpectedClicks = {"click", "cell 7,3", "click", "cell 7,0"};
    EXPECT_EQ(Clicks, ExpectedClicks);
}

TEST_F(Footer, PaintsTheLastRowAsFixedCellsAndThePreviews)
{
    G->SetFixedCols(1);
    G->SetCellBrushColor(2, 7, clYellow);
    F->SetColor(clLime);
    F->SetBorderColor(clRed);
    F->SetVisible(true);
    gui::Settle();
    gui::SaveScreenshot(Form, gui::BesideProgram("floating-footer-last-row.png"));
    auto Shot = gui::CaptureControl(P);
    // Five columns of 80 end at x 400: x 200 lies on the red border line and x 440 shows the
    // window colour.
    EXPECT_EQ(gui::PixelAt(Shot.get(), 200, 0), static_cast<COLORREF>(clRed)) << "the border line";
    EXPECT_EQ(gui::PixelAt(Shot.get(), 440, 0), GetSysColor(COLOR_WINDOW)) << "no line past the columns";

    // With OnFooterPaint the application paints the normal cells; the cell's
    // own colour was filled in before, and a cell covered by a merged range
    // is left out while its base cell gets the merged width.
    G->MergeCells(3, 7, 2, 1);
    std::vector<std::string> Painted;
    G->OnFooterPaint = [&](TObject* Sender, int Col, TCanvas*, TRect R) {
        EXPECT_EQ(Sender, P);
        Painted.push_back(std::to_string(Col) + ":" + std::to_string(R.left) + "-" + std::to_string(R.right));
    };
    P->Invalidate();
    gui::Settle();
    Shot = gui::CaptureControl(P);
    // x 164 lies inside column 2, whose yellow was filled before the event.
    EXPECT_EQ(gui::PixelAt(Shot.get(), 2 * 80 + 4, 5), static_cast<COLORREF>(clYellow)) << "the cell's own colour";
    const std::vector<std::string> ExpectedPaint = {"1:80-159", "2:160-239", "3:240-399"};
    EXPECT_EQ(Painted, ExpectedPaint);
    G->OnFooterPaint = nullptr;

    F->SetFooterStyle(fsCustomPreview);
    F->SetCustomTemplate("Row <b><#1></b> of <#2>");
    G->SetRow(2);
    gui::Settle();
    gui::SaveScreenshot(Form, gui::BesideProgram("floating-footer-custom.png"));
    Shot = gui::CaptureControl(P);
    // Over 20 pixels that are not lime within the text area mean the template was drawn.
    const int Lime = gui::CountPixelsNot(Shot.get(), TRect{4, 3, 200, P->Height() - 2}, clLime);
    EXPECT_GT(Lime, 20) << "template text drawn on the footer colour";

    // Right of the columns the panel shows the grid's colour.
    G->SetColor(clAqua);
    gui::Settle();
    Shot = gui::CaptureControl(P);
    // Three pixels in from the right edge lies past every column.
    EXPECT_EQ(gui::PixelAt(Shot.get(), P->Width() - 3, 8), static_cast<COLORREF>(clAqua));
}

// A 12 x 12 picture has 144 pixels; the check below asks for at least 60 blue ones in the strip.
TEST_F(Footer, CustomPreviewShowsPicturesOfTheGridsContainer)
{
    // A 12 x 12 blue picture named "dot" in the grid's picture container.
    TBitmap Bmp(12, 12, TPixelFormat::pf24bit);
    Bmp.Canvas()->Brush()->SetColor(clBlue);
    Bmp.Canvas()->FillRect(TRect{0, 0, 12, 12});
    const String Bytes = Bmp.SaveToBytes();
    auto* Container = new TPictureContainer(Form);
    TPictureItem* Item = Container->Items()->Add();
    Item->SetName("dot");
    TMemoryStream S;
    S.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    S.SetPosition(0);
    Item->Picture()->LoadFromStream(&S);
    G->PictureContainer = Container;

    F->SetFooterStyle(fsCustomPreview);
    // The IMG tag names the picture by its item name, looked up in the grid's container.
    F->SetCustomTemplate("<IMG SRC=\"dot\"> <#1>");
    F->SetVisible(true);
    gui::Settle();
    gui::SaveScreenshot(Form, gui::BesideProgram("floating-footer-picture.png"));
    auto Shot = gui::CaptureControl(P);
    const int All = P->Width() * P->Height();
    const int NotBlue = gui::CountPixelsNot(Shot.get(), TRect{0, 0, P->Width(), P->Height()}, clBlue);
    EXPECT_GE(All - NotBlue, 60) << "the picture drawn in the strip";
    G->PictureContainer = nullptr;
}

namespace {

// A grid that records the footer calculations asked of it.
class TCountingGrid : public TProStringGrid {
public:
    using TProStringGrid::TProStringGrid;
    // Records the column asked for instead of computing anything.
    void CalcFooter(int ACol) override { Calculated.push_back(ACol); }
    std::vector<int> Calculated;
};

} // namespace

TEST(FooterCalculation, ChangeNotificationsReachCalcFooterAndChangeNoCell)
{
    TCountingGrid G(nullptr);
    G.SetColCount(3);
    G.SetRowCount(3);
    G.SetCells(1, 1, "x");
    bool Fired = false;
    G.OnFooterCalc = [&](TObject*, int, int, String&) { Fired = true; };
    G.FloatingFooter()->OnCalcFooter = [&](TObject*, int, int, String&) { Fired = true; };
    G.Calculated.clear();
    G.RecalcFooterColumn(2);
    G.CellChanged(1);
    G.CellsChanged(TRect{0, 0, 2, 2});
    // One call each: RecalcFooterColumn(2) gives 2, CellChanged(1) gives 1, CellsChanged over a
    // range gives -1.
    EXPECT_EQ(G.Calculated, (std::vector<int>{2, 1, -1}));

    TProStringGrid Plain(nullptr);
    Plain.SetColCount(3);
    Plain.SetRowCount(3);
    Plain.SetCells(1, 1, "x");
    // The plain grid runs the real CalcFooter; neither event firing and the cell staying "x" is
    // what these calls must leave.
    Plain.OnFooterCalc = G.OnFooterCalc;
    Plain.RecalcFooterColumn(1);
    Plain.CalcFooter(-1);
    EXPECT_EQ(Plain.Cells(1, 1), "x");
    EXPECT_FALSE(Fired);
}
