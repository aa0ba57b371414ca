// HTML cells of a real grid under Wine: painted through the mini-HTML
// renderer (colours and tags, not the raw text), sized by it, and a
// screenshot of a demonstration grid.
#include <gtest/gtest.h>

#include "grid/core/HtmlRender.h"
#include "grid/core/ProGrid.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/Grids.h"

namespace {

class HtmlGridCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown deletes only this form; the grid G is never deleted on its own.
        Form = new TForm(Application);
        Form->SetBounds(40, 40, 640, 330);
        Form->SetCaption("HTML cells");
        G = GridOn(Form, Bounds(4, 4, 612, 280), 3, 6, 1, 1);
        G->SetColWidths(0, 60);
        G->SetColWidths(1, 240);
        G->SetColWidths(2, 300);
        G->SetDefaultRowHeight(24);
        G->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
        // Non-antialiased glyphs keep text in pure colours, so the exact-colour pixel counts below
        // can find the red of the FONT run.
        G->Font()->SetQuality(TFontQuality::fqNonAntialiased);
        Form->Show();
        gui::Settle();
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TProStringGrid* G = nullptr;
};

TEST_F(HtmlGridCells, CellsArePaintedByTheRendererAndSizedByIt)
{
    // Cell (1, 1) carries the red run; cells (1, 2) and (2, 2) hold the same two words with and
    // without the b tag, for the ink comparison below.
    G->SetCells(1, 1, "<B>Bold</B> and <FONT COLOR=\"clred\">red</FONT>");
    G->SetCells(1, 2, "plain <b>text</b>");
    G->SetCells(2, 2, "plain text");
    auto B = gui::PaintClient(G);
    const TRect Cell = G->CellRect(1, 1);
    EXPECT_GT(gui::CountPixelsOf(B.get(), Cell, RGB(255, 0, 0)), 10) << "the FONT colour";

    // The tags are not shown: the HTML cell's ink equals that of the same
    // words drawn as plain text, except for the bold word.
    const TRect A = G->CellRect(1, 2), P = G->CellRect(2, 2);
    // Counts the pixels in the cell's left Width columns, inset one pixel from the grid lines,
    // that differ from the cell's background, which is sampled three pixels in from its top-right
    // corner where no text reaches.
    auto InkOf = [&](const TRect& R, int Width) {
        return gui::CountPixelsNot(B.get(), Rect(R.left + 1, R.top + 1, R.left + Width, R.bottom - 1),
                                   gui::PixelAt(B.get(), R.right - 3, R.top + 3));
    };
    const int PlainInk = InkOf(P, 200);
    const int HtmlInk = InkOf(A, 200);
    EXPECT_GT(HtmlInk, PlainInk) << "bold text has more ink";
    // Drawn tag characters would add seven glyphs to the cell; a bound of twice the plain ink
    // still leaves room for the heavier bold strokes.
    EXPECT_LT(HtmlInk, PlainInk * 2) << "no tag characters drawn";

    // Auto-size: the renderer's measure plus the margins.
    THtmlDrawResult M;
    {
        // A 1 x 1 scratch bitmap gives a canvas that carries the grid's font for the measure, and
        // the 65535 box puts no limit on width or height.
        TBitmap Scratch(1, 1);
        Scratch.Canvas()->Font()->Assign(G->Font());
        M = MeasureHtmlText(Scratch.Canvas(), "plain <b>text</b>", Rect(0, 0, 65535, 65535));
    }
    const TPoint Size = G->GetCellTextSize(1, 2, false);
    // Width and height each add 2 * 2 + 2 = 6 pixels to the renderer's measure, so a 60 x 16
    // measure gives a cell size of 66 x 22.
    EXPECT_EQ(Size.x, M.TextWidth + 2 * 2 + 2);
    EXPECT_EQ(Size.y, M.TextHeight + 2 * 2 + 2);
}

TEST_F(HtmlGridCells, DemonstrationScreenshot)
{
    // The fixed row's header cells are HTML as well.
    G->SetCells(1, 0, "<B>Mini-HTML</B>");
    G->SetCells(2, 0, "<I>Form controls</I>");
    G->SetCells(1, 1, "<B>Bold</B>, <I>italic</I>, <U>under</U> and <S>struck</S>");
    G->SetCells(2, 1, "<B>Check</B> <CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"16\" VALUE=\"TRUE\"> "
                      "<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"80\" VALUE=\"edit me\">");
    G->SetCells(1, 2, "<FONT COLOR=\"clred\">red</FONT> <FONT COLOR=\"#008000\">green</FONT> "
                      "<FONT BGCOLOR=\"clyellow\">marked</FONT> x<SUP>2</SUP> H<SUB>2</SUB>O");
    G->SetCells(2, 2, "<B>Pick</B> <CONTROL TYPE=\"COMBO\" ID=\"k\" WIDTH=\"90\" VALUE=\"combo\"> "
                      "<CONTROL TYPE=\"BUTTON\" ID=\"b\" WIDTH=\"60\" VALUE=\"Button\">");
    G->SetCells(1, 3, "A link: <A HREF=\"http://example.invalid\">click here</A> &amp; &permil;");
    G->SetCells(2, 3, "<B>Radio</B> <CONTROL TYPE=\"RADIO\" ID=\"r\" WIDTH=\"16\" VALUE=\"true\"> "
                      "<CONTROL TYPE=\"PASSWORD\" ID=\"p\" WIDTH=\"70\" VALUE=\"secret\">");
    G->SetCells(1, 4, "<FONT SIZE=\"4\" FACE=\"Arial\">Bigger</FONT> <SHAD>shadow</SHAD> <E>error</E>");
    G->SetCells(2, 4, "<HI>highlighted</HI> <P ALIGN=\"RIGHT\">right aligned</P>");
    // Rows 2 to 4 get extra height for the controls, the sub- and superscripts and the larger font
    // that they hold.
    G->SetRowHeights(2, 30);
    G->SetRowHeights(3, 26);
    G->SetRowHeights(4, 30);
    // The grid is repainted and the queued messages are run before the screenshot is written next
    // to the test program.
    G->Invalidate();
    gui::Settle();
    gui::SaveScreenshot(Form, gui::BesideProgram("html_cells.png"));
    auto B = gui::PaintClient(G);
    // The test expects the link text in pure blue and the BGCOLOR mark filled with pure yellow.
    EXPECT_GT(gui::CountPixelsOf(B.get(), G->CellRect(1, 3), RGB(0, 0, 255)), 10) << "the link colour";
    EXPECT_GT(gui::CountPixelsOf(B.get(), G->CellRect(1, 2), RGB(255, 255, 0)), 10) << "the marked background";
}

} // namespace
