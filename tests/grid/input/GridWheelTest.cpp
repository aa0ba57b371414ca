// The wheel (moving the current row, scrolling, zooming with Ctrl), panning
// with the middle button and scrolling while a drag rests near the edges,
// driven by posted messages with the cursor placed where the grid reads it.

#include <gtest/gtest.h>

#include <vector>

#include "framework/Application.h"
#include "grid/core/DragScrollOptions.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/core/SearchFooter.h"
#include "grid/interaction/GridDragDropPart.h"
#include "tests/support/GuiHarness.h"

namespace {

// Fixture: a 12 by 40 grid of 60 by 22 cells. SetUp checks that the wheel message and the lines
// per notch are known, and keeps that line count as the expected step.
class GridWheel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(Application);
        Form->SetBounds(40, 40, 600, 400);
        G = MakeGrid();
        Form->Show();
        gui::Settle();
        ASSERT_GT(G->PanLink().WheelMessage(), 0);
        Lines = G->PanLink().WheelScrollLines();
        ASSERT_GT(Lines, 0);
    }
    void TearDown() override { delete Form; }

    TProStringGrid* MakeGrid()
    {
        auto* Grid = new TProStringGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(8, 8, 400, 300);
        Grid->SetColCount(12);
        Grid->SetRowCount(40);
        Grid->SetDefaultColWidth(60);
        Grid->SetDefaultRowHeight(22);
        return Grid;
    }

    // The cursor is put on client point (100,100) as a screen point; the signed delta goes in the
    // high word of wParam with the keys in the low word, and lParam carries screen coordinates, as
    // WM_MOUSEWHEEL does.
    void Wheel(int Delta, WPARAM Keys = 0)
    {
        const TPoint S = G->ClientToScreen(TPoint{100, 100});
        SetCursorPos(S.x, S.y);
        PostMessageW(G->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(Keys, static_cast<WORD>(static_cast<short>(Delta))),
                     MAKELPARAM(S.x, S.y));
        gui::Settle();
    }

    // Posts a mouse or key message with client coordinates, without moving the cursor.
    void Post(UINT Msg, WPARAM W, TPoint Client)
    {
        PostMessageW(G->Handle(), Msg, W, MAKELPARAM(Client.x, Client.y));
        gui::Settle();
    }

    TForm* Form = nullptr;
    TProStringGrid* G = nullptr;
    int Lines = 3;
};

// A negative delta moves the current row down by the lines per notch plus one; with 3 lines, row 1
// becomes 5 and a positive notch brings it back to 1.
TEST_F(GridWheel, NotchTowardTheUserMovesTheLinesAndOneMore)
{
    G->SetRow(1);
    Wheel(-120);
    EXPECT_EQ(G->Row(), 1 + Lines + 1);
    Wheel(120);
    EXPECT_EQ(G->Row(), 1 + Lines + 1 - Lines - 1);

    // Near the end the grid's step stops at the last row.
    G->SetRow(38);
    Wheel(-120);
    // Row 39 is the last of 40 rows.
    EXPECT_EQ(G->Row(), 39);
}

// Records each row count passed to SpareHook.
class TSpareGrid : public TProStringGrid {
public:
    using TProStringGrid::TProStringGrid;
    std::vector<int> Moved;

protected:
    void SpareHook(int Rows) override { Moved.push_back(Rows); }
};

TEST_F(GridWheel, WheelIncrementMovesItsRowsAndTellsTheHook)
{
    auto* Grid = new TSpareGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(8, 8, 400, 300);
    Grid->SetColCount(12);
    Grid->SetRowCount(40);
    Grid->SetDefaultColWidth(60);
    // The fixture grid is deleted and G points at the new grid, so Wheel and TearDown act on it.
    delete G;
    G = Grid;
    gui::Settle();
    Wheel(-120);
    EXPECT_TRUE(Grid->Moved.empty()) << "no hook without an increment";
    Grid->MouseActions()->WheelIncrement = 2;
    G->SetRow(5);
    Wheel(-120);
    // With a WheelIncrement of 2, a notch moves 2 + 1 rows, and the hook is told +2 and then -2.
    EXPECT_EQ(G->Row(), 5 + 2 + 1);
    Wheel(120);
    EXPECT_EQ(G->Row(), 5);
    EXPECT_EQ(Grid->Moved, (std::vector<int>{2, -2}));

    // Whole rows selected: the wheel keeps the horizontal scroll position.
    G->SetOptions(G->Options() | goRowSelect);
    G->Navigation()->KeepHorizScroll = true;
    G->SetLeftCol(4);
    Wheel(-120);
    EXPECT_EQ(G->Row(), 5 + 2 + 1);
    EXPECT_EQ(G->LeftCol(), 4);
}

// waScroll moves the top row by the lines per notch and leaves the current row alone; a step up
// from FixedRows + 1 is cut at the first row.
TEST_F(GridWheel, ScrollActionScrollsWithoutMovingTheRow)
{
    G->MouseActions()->SetWheelAction(waScroll);
    G->SetRow(2);
    G->SetTopRow(G->FixedRows() + 1);
    Wheel(120);
    EXPECT_EQ(G->TopRow(), G->FixedRows()) << "cut to the first row";
    EXPECT_EQ(G->Row(), 2);
    Wheel(-120);
    EXPECT_EQ(G->TopRow(), G->FixedRows() + Lines);
    EXPECT_EQ(G->Row(), 2);
    // At the end the top row stays where the last row is shown whole.
    for (int I = 0; I < 20; ++I)
        Wheel(-120);
    EXPECT_EQ(G->TopRow(), G->MaxTopRow());
}

// Ctrl with the wheel changes the zoom level by the lines per notch, adding a pixel per level to
// the column widths; with IntelliZoom off, the same notch moves the row instead.
TEST_F(GridWheel, CtrlWheelZoomsOnlyWithIntelliZoom)
{
    G->SetRow(5);
    const int W = G->ColWidths(2);
    Wheel(-120, MK_CONTROL);
    EXPECT_EQ(G->LookState().ZoomLevel, Lines);
    EXPECT_EQ(G->ColWidths(2), W + Lines);
    EXPECT_EQ(G->Row(), 5) << "zoom instead of moving";
    Wheel(120, MK_CONTROL);
    EXPECT_EQ(G->LookState().ZoomLevel, 0);
    G->IntelliZoom = false;
    Wheel(-120, MK_CONTROL);
    EXPECT_EQ(G->LookState().ZoomLevel, 0);
    EXPECT_EQ(G->Row(), 5 + Lines + 1);
}

// A single row with no fixed rows and FixedRowAlways set: the wheel is handled before OnMouseWheel
// is offered it, and the row stays 0.
TEST_F(GridWheel, SingleRowWithFixedRowAlwaysSwallowsTheWheel)
{
    G->SetFixedRows(0);
    G->SetRowCount(1);
    G->FixedRowAlways = true;
    bool Offered = false;
    G->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { Offered = true; };
    Wheel(-120);
    EXPECT_FALSE(Offered);
    EXPECT_EQ(G->Row(), 0);
}

TEST_F(GridWheel, MiddleButtonPansTowardThePointer)
{
    G->SetRow(2);
    const TPoint Anchor{150, 100};
    G->SetFocus();
    // Inside the dead zone nothing moves. The pointer is there before the
    // press, so that no tick of the pan timer sees it anywhere else.
    TPoint S = G->ClientToScreen(TPoint{Anchor.x + 3, Anchor.y + 4});
    SetCursorPos(S.x, S.y);
    Post(WM_MBUTTONDOWN, MK_MBUTTON, Anchor);
    ASSERT_TRUE(G->PanLink().Panning());
    // Inside the dead zone for 150 ms, the row must not change.
    gui::PumpFor(150);
    EXPECT_EQ(G->Row(), 2);
    // Below the anchor the current row follows down.
    S = G->ClientToScreen(TPoint{Anchor.x, Anchor.y + 40});
    SetCursorPos(S.x, S.y);
    // 40 pixels below the anchor is past the dead zone; the wait ends once the row reaches 6, or
    // after 10 seconds.
    EXPECT_TRUE(gui::PumpUntil([&] { return G->Row() >= 6; }, 10000)) << "row " << G->Row();
    // A left click ends the pan.
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Anchor);
    Post(WM_LBUTTONUP, 0, Anchor);
    EXPECT_FALSE(G->PanLink().Panning());
    const int Stopped = G->Row();
    gui::PumpFor(100);
    EXPECT_LE(std::abs(G->Row() - Stopped), 0) << "no movement after the stop";
}

TEST_F(GridWheel, PanningWithScrollActionScrollsUpAndStopsAtTheTop)
{
    G->MouseActions()->SetWheelAction(waScroll);
    G->SetTopRow(4);
    const TPoint Anchor{150, 150};
    Post(WM_MBUTTONDOWN, MK_MBUTTON, Anchor);
    ASSERT_TRUE(G->PanLink().Panning());
    const TPoint S = G->ClientToScreen(TPoint{Anchor.x, Anchor.y - 40});
    SetCursorPos(S.x, S.y);
    EXPECT_TRUE(gui::PumpUntil([&] { return G->TopRow() == G->FixedRows(); }, 10000));
    gui::PumpFor(100);
    EXPECT_EQ(G->TopRow(), G->FixedRows());
    // A Shift key press ends the pan.
    Post(WM_KEYDOWN, VK_SHIFT, TPoint{0, 0});
    EXPECT_FALSE(G->PanLink().Panning());
}

TEST_F(GridWheel, PanAnchorShowsTheGlyphOfItsDirections)
{
    struct Case {
        TIntelliPan Pan;
        bool Vert, Horz;
    };
    const COLORREF Black = RGB(0, 0, 0);
    const TPoint A{150, 100};
    for (const Case& C : {Case{ipVertical, true, false}, Case{ipHorizontal, false, true}, Case{ipBoth, true, true}}) {
        G->IntelliPan = C.Pan;
        // The pointer rests on the anchor, as after a real middle click: inside
        // the dead zone the pan timer scrolls nothing, so the glyph stays until
        // the capture (off the anchor, the first tick would scroll and repaint).
        const TPoint S = G->ClientToScreen(A);
        SetCursorPos(S.x, S.y);
        Post(WM_MBUTTONDOWN, MK_MBUTTON, A);
        ASSERT_TRUE(G->PanLink().Panning());
        // The anchor is painted once the pan starts; on a loaded machine that
        // can take a while, so wait for its centre rather than a fixed time.
        std::unique_ptr<TBitmap> Shot;
        // The result of the wait is not checked here; the check on the centre pixel below reports
        // a timeout.
        gui::PumpUntil([&] {
            Shot = gui::Capture(G->Handle());
            return gui::PixelAt(Shot.get(), A.x + 13, A.y + 13) == Black;
        });
        if (C.Pan == ipBoth)
            gui::SaveScreenshot(G->Handle(), "grid_pan_anchor.png");
        EXPECT_EQ(gui::PixelAt(Shot.get(), A.x + 13, A.y + 13), Black) << C.Pan << " centre";
        // The pixel offsets from the anchor are centre (13,13), up (13,5), down (13,20), left
        // (5,13) and background (1,1); the up and down marks must be black only with vertical
        // panning, and the left mark only with horizontal panning.
        EXPECT_EQ(gui::PixelAt(Shot.get(), A.x + 13, A.y + 5) == Black, C.Vert) << C.Pan << " up";
        EXPECT_EQ(gui::PixelAt(Shot.get(), A.x + 13, A.y + 20) == Black, C.Vert) << C.Pan << " down";
        EXPECT_EQ(gui::PixelAt(Shot.get(), A.x + 5, A.y + 13) == Black, C.Horz) << C.Pan << " left";
        EXPECT_EQ(gui::PixelAt(Shot.get(), A.x + 1, A.y + 1), RGB(255, 255, 255)) << C.Pan << " ground";
        Post(WM_KEYDOWN, VK_SHIFT, TPoint{0, 0});
        EXPECT_FALSE(G->PanLink().Panning());
    }
}

// Panning both ways: the cursor shows the direction and the current cell
// follows the pointer's side of the anchor.
TEST_F(GridWheel, PanningBothWaysShowsTheDirectionCursorAndMovesTheCell)
{
    struct Case {
        int DX, DY;  // pointer beside the anchor
        int Cursor;
        int DCol, DRow;
    };
    // Each case gives the pointer's offset from the anchor, the cursor resource id expected from
    // the executable, and the expected signs of the column and row change.
    const Case Cases[] = {
        {3, -4, 8000, 0, 0}, {40, 0, 8003, 1, 0}, {-40, 0, 8002, -1, 0}, {0, 40, 8001, 0, 1},
        {0, -40, 8004, 0, -1}, {40, -40, 8005, 1, -1}, {-40, -40, 8006, -1, -1}, {40, 40, 8007, 1, 1},
        {-40, 40, 8008, -1, 1},
    };
    G->IntelliPan = ipBoth;
    const TPoint A{150, 120};
    for (const Case& C : Cases) {
        G->FocusCell(5, 10, true);
        const TPoint S = G->ClientToScreen(TPoint{A.x + C.DX, A.y + C.DY});
        SetCursorPos(S.x, S.y);
        Post(WM_MBUTTONDOWN, MK_MBUTTON, A);
        ASSERT_TRUE(G->PanLink().Panning());
        // The offset (3,-4) lies in the dead zone, as in the middle-button test, so that case
        // waits only 100 ms and needs no movement.
        ASSERT_TRUE(gui::PumpUntil([&] { return G->Col() != 5 || G->Row() != 10; }, C.Cursor == 8000 ? 100 : 10000) ||
                    C.Cursor == 8000);
        EXPECT_EQ(GetCursor(), LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(C.Cursor))) << C.Cursor;
        Post(WM_KEYDOWN, VK_SHIFT, TPoint{0, 0});
        ASSERT_FALSE(G->PanLink().Panning());
        EXPECT_EQ(G->Col() > 5, C.DCol > 0) << C.Cursor;
        EXPECT_EQ(G->Col() < 5, C.DCol < 0) << C.Cursor;
        EXPECT_EQ(G->Row() > 10, C.DRow > 0) << C.Cursor;
        EXPECT_EQ(G->Row() < 10, C.DRow < 0) << C.Cursor;
    }
}

TEST_F(GridWheel, DragScrollOptionsAreCopiedIntoTheGrid)
{
    TDragScrollOptions O;
    O.Active = true;
    O.Margins()->TopMargin = 20;
    O.Delays()->InitialDelay = 40;
    // The grid copies the options: changing O afterwards leaves the grid's top margin at 20, and
    // RepeatDelay, never set on O, reads 250.
    G->SetDragScrollOptions(&O);
    O.Margins()->TopMargin = 90;
    EXPECT_TRUE(G->DragScrollOptions()->Active);
    EXPECT_EQ(G->DragScrollOptions()->Margins()->TopMargin, 20) << "a copy, not the object";
    EXPECT_EQ(G->DragScrollOptions()->Delays()->InitialDelay, 40);
    EXPECT_EQ(G->DragScrollOptions()->Delays()->RepeatDelay, 250);
    // DragScrollOver at y 30 is outside the top margin of 20, and at y 10 it is inside; passing
    // true as the last argument stops the scrolling.
    G->DragDrop().DragScrollOver(200, 30, false);
    EXPECT_FALSE(G->DragDrop().DragScrollRunning()) << "below the copied top margin";
    G->DragDrop().DragScrollOver(200, 10, false);
    EXPECT_TRUE(G->DragDrop().DragScrollRunning());
    G->DragDrop().DragScrollOver(200, 10, true);
    EXPECT_FALSE(G->DragDrop().DragScrollRunning());
}

// The bottom margin counts from where the rows end: above a shown search
// bar, which a drag over the grid's rows never reaches.
TEST_F(GridWheel, BottomDragMarginEndsAtTheSearchBar)
{
    G->SetColCount(5);
    G->DragScrollOptions()->Active = true;
    G->DragScrollOptions()->Margins()->BottomMargin = 20;
    G->SearchFooter()->SetVisible(true);
    gui::Settle();
    // The grid's height (frame included) less the bar.
    const int Edge = G->Height() - 32;
    ASSERT_LT(Edge - 15, G->ClientHeight() - 32) << "a point above the bar";
    // Edge - 25 is 25 pixels above the rows' end, outside the 20-pixel margin; Edge - 15 is inside
    // it and scrolls down.
    G->DragDrop().DragScrollOver(200, Edge - 25, false);
    EXPECT_FALSE(G->DragDrop().DragScrollRunning()) << "above the margin";
    G->DragDrop().DragScrollOver(200, Edge - 15, false);
    EXPECT_TRUE(G->DragDrop().DragScrollRunning());
    EXPECT_EQ(G->DragDrop().DragScrollDirections(), static_cast<unsigned>(dsdDown));
    // Stops the scroll timer so it does not run past the test.
    G->DragDrop().DragScrollOver(200, Edge - 15, true);
}

TEST_F(GridWheel, DragRestingInTheTopMarginScrollsAfterTheInitialDelay)
{
    G->DragScrollOptions()->Active = true;
    G->DragScrollOptions()->Delays()->InitialDelay = 300;
    G->DragScrollOptions()->Delays()->RepeatDelay = 50;
    G->SetTopRow(10);
    // When the first scroll came, as the grid's event saw it: a loaded machine
    // may show it late, never early.
    Cardinal FirstTick = 0;
    G->OnDragScroll = [&](TObject*, int, int, TDragScrollDirection&, bool&) {
        if (FirstTick == 0)
            FirstTick = GetTickCount();
    };
    // The start time is taken before the call, so the measured delay can only come out too long,
    // not too short.
    const Cardinal Start = GetTickCount();
    G->DragDrop().DragScrollOver(200, 10, false);
    EXPECT_TRUE(G->DragDrop().DragScrollRunning());
    EXPECT_EQ(G->DragDrop().DragScrollDirections(), static_cast<unsigned>(dsdUp));
    EXPECT_EQ(G->TopRow(), 10) << "still waiting";
    EXPECT_TRUE(gui::PumpUntil([&] { return G->TopRow() <= 7; }, 10000));
    ASSERT_NE(FirstTick, 0u);
    // A 10 ms slack below the initial 300 ms delay allows for the tick count's coarse steps.
    EXPECT_GE(FirstTick - Start, 290u) << "the first scroll waits the initial delay";
    // At y 150 the pointer is out of every margin, so the scrolling stops and the top row holds
    // for the next 150 ms.
    G->DragDrop().DragScrollOver(200, 150, false);
    EXPECT_FALSE(G->DragDrop().DragScrollRunning()) << "left the margins";
    const int Top = G->TopRow();
    gui::PumpFor(150);
    EXPECT_EQ(G->TopRow(), Top);
}

TEST_F(GridWheel, DragScrollEventTurnsTheDirectionAndTheEndsHold)
{
    G->DragScrollOptions()->Active = true;
    G->DragScrollOptions()->Delays()->InitialDelay = 20;
    G->DragScrollOptions()->Delays()->RepeatDelay = 20;
    G->SetTopRow(10);
    G->SetLeftCol(5);
    int Ticks = 0;
    // The event overrides the direction on every tick: the top margin alone would scroll up, but
    // only the columns move left and the top row stays 10.
    G->OnDragScroll = [&](TObject*, int, int, TDragScrollDirection& D, bool&) {
        ++Ticks;
        D = dsdLeft;
    };
    G->DragDrop().DragScrollOver(200, 10, false);
    EXPECT_TRUE(gui::PumpUntil([&] { return G->LeftCol() == G->FixedCols(); }, 10000));
    EXPECT_EQ(G->TopRow(), 10);
    // More ticks never pass the first column.
    const int Seen = Ticks;
    // Three more ticks at the first column leave it there.
    EXPECT_TRUE(gui::PumpUntil([&] { return Ticks >= Seen + 3; }, 10000));
    EXPECT_EQ(G->LeftCol(), G->FixedCols());

    G->OnDragScroll = [&](TObject*, int, int, TDragScrollDirection& D, bool&) {
        ++Ticks;
        D = dsdDown | dsdRight;
    };
    const int Seen2 = Ticks;
    // Sixty ticks are more than enough to reach both ends; the rows and columns then stop at their
    // maximum top row and left column.
    EXPECT_TRUE(gui::PumpUntil([&] { return Ticks >= Seen2 + 60; }, 20000));
    EXPECT_EQ(G->TopRow(), G->MaxTopRow());
    EXPECT_EQ(G->LeftCol(), G->MaxLeftCol());
}

TEST_F(GridWheel, DragScrollTimerStopsWithItsGrid)
{
    // A second grid on the same form, deleted while its drag-scroll timer runs; no tick may arrive
    // after the delete.
    TProStringGrid* Other = MakeGrid();
    gui::Settle();
    Other->DragScrollOptions()->Active = true;
    Other->DragScrollOptions()->Delays()->InitialDelay = 20;
    Other->DragScrollOptions()->Delays()->RepeatDelay = 20;
    int Ticks = 0;
    Other->OnDragScroll = [&](TObject*, int, int, TDragScrollDirection&, bool&) { ++Ticks; };
    Other->DragDrop().DragScrollOver(200, 10, false);
    ASSERT_TRUE(gui::PumpUntil([&] { return Ticks > 0; }, 10000));
    delete Other;
    const int Seen = Ticks;
    gui::PumpFor(200);
    EXPECT_EQ(Ticks, Seen);
}

} // namespace
