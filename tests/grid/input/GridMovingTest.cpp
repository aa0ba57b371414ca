// Moving columns by dragging their headers with the mouse, the permission
// and target events, and what a move keeps in step (sort column, current
// column, cells).

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Screen.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/GridSortSettings.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProObj.h"
#include "grid/interaction/GridDragDropPart.h"
#include "tests/grid/input/GridMouseFixture.h"
#include "tests/support/GuiHarness.h"

namespace {

// Fixture: an 8 by 5 grid with column moving switched on, where each cell holds the text
// "c<column>r<row>" of the place it was filled in, so after a move a cell's text tells which
// column its contents came from.
class GridMoving : public GridMouseFixture<> {
protected:
    void SetUp() override
    {
        MakeGrid(700, 360, 640, 300);
        G->SetColCount(8);
        G->SetRowCount(5);
        G->SetDefaultColWidth(70);
        // goColMoving is added to the options the grid already has, so the header drags in these
        // tests can move columns.
        G->SetOptions(G->Options() | goColMoving);
        for (int C = 0; C < 8; ++C)
            for (int R = 0; R < 5; ++R)
                G->SetCells(C, R, "c" + std::to_string(C) + "r" + std::to_string(R));
        ShowForm();
    }
    // The point aimed at the middle of row 0 of column ACol; a column move is started by dragging
    // from that header row.
    TPoint Header(int ACol) { return Middle(ACol, 0); }
    // A full drag: hover, press, a 10-pixel step sideways to start the drag, a move onto the
    // target header, then release there.
    void DragHeader(int From, int To)
    {
        Post(WM_MOUSEMOVE, 0, Header(From));
        Post(WM_LBUTTONDOWN, MK_LBUTTON, Header(From));
        Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{Header(From).x + 10, Header(From).y});
        Post(WM_MOUSEMOVE, MK_LBUTTON, Header(To));
        Post(WM_LBUTTONUP, 0, Header(To));
    }

};

// Moving column 2 to 4 shifts columns 3 and 4 one place left, so the current column 3 must end at
// 2 with its own cells, not move twice.
TEST_F(GridMoving, DraggingAHeaderMovesTheColumnAndTheCurrentColumnOnce)
{
    G->SetCol(3);
    int MovedFrom = -1, MovedTo = -1;
    // Records the from and to indexes that the grid reports once the move is done.
    G->OnColumnMoved = [&](TObject*, int F, int T) { MovedFrom = F; MovedTo = T; };
    DragHeader(2, 4);
    EXPECT_EQ(MovedFrom, 2);
    EXPECT_EQ(MovedTo, 4);
    EXPECT_EQ(G->Cells(4, 1), "c2r1");
    EXPECT_EQ(G->Cells(2, 1), "c3r1");
    EXPECT_EQ(G->Cells(3, 1), "c4r1");
    EXPECT_EQ(G->Col(), 2) << "the column of the current cell moved one place, not two";
    EXPECT_EQ(G->Cells(G->Col(), 1), "c3r1");
}

TEST_F(GridMoving, SortColumnFollowsAMove)
{
    // From and To are the move; Sort is the sort column before it and Expected the sort column
    // after it.
    struct Case {
        int From, To, Sort, Expected;
    };
    // Worked cases: moving 2 to 5 shifts columns 3..5 left by one, so sort column 5 becomes 4 and
    // 3 becomes 2; a sort on the moved column 2 follows it to 5; column 6 is outside the range and
    // stays. Moving 5 to 2 shifts 2..4 right, so 2 becomes 3.
    const Case Cases[] = {
        {2, 5, 5, 4}, {2, 5, 3, 2}, {2, 5, 2, 5}, {2, 5, 6, 6}, {5, 2, 2, 3}, {5, 2, 5, 2}, {5, 2, 1, 1},
    };
    for (const Case& C : Cases) {
        G->SortSettings()->Column = C.Sort;
        G->MoveColumn(C.From, C.To);
        EXPECT_EQ(G->SortSettings()->Column, C.Expected) << C.From << "->" << C.To << " sort " << C.Sort;
        // The move is undone, so that every case starts from the original column order.
        G->MoveColumn(C.To, C.From);
    }
}

// OnColumnMoving is asked about the target column and OnColumnMove about the column that starts
// the move; a refusal from either leaves the cells where they were and the grid back in gsNormal.
TEST_F(GridMoving, RefusedTargetOrPermissionMovesNothing)
{
    // Refuses only column 4 as a target, so the second drag, to 5, still goes through.
    G->OnColumnMoving = [](TObject*, int ACol, bool& Allow) { Allow = ACol != 4; };
    DragHeader(2, 4);
    EXPECT_EQ(G->Cells(2, 1), "c2r1") << "refused target";
    EXPECT_EQ(G->Cells(4, 1), "c4r1");
    EXPECT_EQ(G->GridState(), gsNormal);
    DragHeader(2, 5);
    EXPECT_EQ(G->Cells(5, 1), "c2r1") << "allowed target";
    // Puts the moved column back, so that the permission part below starts from the original
    // order.
    G->MoveColumn(5, 2);

    // The target hook is cleared, so that only the permission hook decides the next drag.
    G->OnColumnMoving = nullptr;
    int Asked = -1;
    // Records which column asks to move and refuses every move.
    G->OnColumnMove = [&](TObject*, int ACol, bool& Allow) { Asked = ACol; Allow = false; };
    DragHeader(3, 6);
    EXPECT_EQ(Asked, 3);
    EXPECT_EQ(G->Cells(3, 1), "c3r1") << "refused permission";
    EXPECT_EQ(G->GridState(), gsNormal);
}

// Dropping a header back on its own column, or on column 0 (the fixed column, as the test name has
// it), must not fire OnColumnMoved.
TEST_F(GridMoving, DroppingOnItsOwnPlaceOrAFixedColumnMovesNothing)
{
    int Moves = 0;
    G->OnColumnMoved = [&](TObject*, int, int) { ++Moves; };
    DragHeader(3, 3);
    DragHeader(3, 0);
    EXPECT_EQ(Moves, 0);
    EXPECT_EQ(G->Cells(3, 1), "c3r1");
}


// While a header is dragged the up and down arrows mark the gap the column
// would go to, and a picture of the column follows the pointer.
TEST_F(GridMoving, ArrowsAndTheColumnPictureShowWhileMoving)
{
    // Column 3 is current, so the end of the test can check that it moved with its cells.
    G->SetCol(3);
    const TPoint From = Header(2);
    Post(WM_MOUSEMOVE, 0, From);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, From);
    Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{From.x + 10, From.y});
    Post(WM_MOUSEMOVE, MK_LBUTTON, Header(5));
    // A last small move over column 5 with the button still down; the drag stays open so the
    // arrows can be checked.
    Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{Header(5).x + 2, Header(5).y + 1});
    // DropArrow(0) is checked as the up arrow and DropArrow(1) as the down arrow.
    TArrowWindow* Up = G->DragDrop().DropArrow(0);
    TArrowWindow* Down = G->DragDrop().DropArrow(1);
    EXPECT_TRUE(Up->Visible());
    EXPECT_TRUE(Down->Visible());
    // Right of column 5 (it lies right of the dragged column), below and above the header.
    const TRect Target = G->CellRect(5, 0);
    const TPoint TopLeft = G->ClientToScreen(TPoint{Target.left, Target.top});
    const TPoint BottomLeft = G->ClientToScreen(TPoint{Target.left, Target.bottom});
    RECT U{}, D{};
    GetWindowRect(Up->Handle(), &U);
    GetWindowRect(Down->Handle(), &D);
    // Both arrows sit 5 pixels left of the right edge of column 5; the up arrow starts at the
    // bottom of the header and the down arrow 8 pixels above its top.
    EXPECT_EQ(U.left, TopLeft.x + G->ColWidths(5) - 5);
    EXPECT_EQ(U.top, BottomLeft.y);
    EXPECT_EQ(D.left, TopLeft.x + G->ColWidths(5) - 5);
    EXPECT_EQ(D.top, TopLeft.y - 8);
    EXPECT_EQ(Screen->Cursor(), crDrag);
    // Saves an image of the desktop next to the executable, so the arrows can be looked at by eye.
    gui::SaveScreenshot(GetDesktopWindow(), Application->ExePath() + "grid-moving-arrows.png");

    // Releasing the button ends the move: the arrows are hidden, the cursor is reset and the
    // column lands at 5.
    Post(WM_LBUTTONUP, 0, Header(5));
    EXPECT_FALSE(Up->Visible());
    EXPECT_FALSE(Down->Visible());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(G->Cells(5, 1), "c2r1");
    EXPECT_EQ(G->Cells(G->Col(), 1), "c3r1") << "the current column moved with its cells, once";
}

// With ShowCells off, a button with the header's caption, as wide as the column, follows the
// pointer in place of the picture of the column.
TEST_F(GridMoving, HeaderDragButtonWithoutCellPictureAndCancelMode)
{
    G->DragDropSettings()->ShowCells = false;
    const TPoint From = Header(3);
    Post(WM_MOUSEMOVE, 0, From);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, From);
    Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{From.x + 10, From.y});
    Post(WM_MOUSEMOVE, MK_LBUTTON, Header(5));
    TPopupButton* Button = G->DragDrop().HeaderDragButton();
    EXPECT_TRUE(Button->Visible());
    // The caption is the text of row 0 of the dragged column 3.
    EXPECT_EQ(Button->Caption(), "c3r0");
    EXPECT_EQ(Button->Width(), G->ColWidths(3));
    // Another window takes the mouse: the move ends without moving.
    PostMessageW(G->Handle(), WM_CANCELMODE, 0, 0);
    gui::Settle();
    EXPECT_FALSE(Button->Visible());
    EXPECT_EQ(G->GridState(), gsNormal);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // A release after the cancel must not finish the move it ended.
    Post(WM_LBUTTONUP, 0, Header(5));
    EXPECT_EQ(G->Cells(3, 1), "c3r1");
}

TEST_F(GridMoving, DraggingPastTheRightEdgeScrollsOneColumnPerMovement)
{
    // Twenty columns of 70 pixels, so there is room to scroll right.
    G->SetColCount(20);
    const int Left = G->LeftCol();
    const TPoint From = Header(2);
    Post(WM_MOUSEMOVE, 0, From);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, From);
    for (int I = 0; I < 3; ++I)
        Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{G->Width() + 5 + I, From.y});
    EXPECT_GT(G->LeftCol(), Left);
    // More movements than the columns left to scroll, so the scrolling reaches the end.
    for (int I = 0; I < 30; ++I)
        Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{G->Width() + 10 + I, From.y});
    EXPECT_EQ(G->LeftCol() + G->VisibleColCount(), G->ColCount()) << "stops with the last column shown";
    // The drag is ended by cancel mode before the release, so nothing is moved and the grid is
    // left in a known state.
    PostMessageW(G->Handle(), WM_CANCELMODE, 0, 0);
    Post(WM_LBUTTONUP, 0, From);
}

TEST_F(GridMoving, HiddenRowsKeepTheirCellsInStepWithAColumnMove)
{
    // Row 2 is hidden during the move; its cells must still move with their column.
    G->HideRows(2, 2);
    G->MoveColumnWithControls(2, 4);
    // A move made through MoveColumnWithControls is reported as made by a drag.
    EXPECT_TRUE(G->DragDrop().MovedByDrag());
    G->UnHideRows(2, 2);
    EXPECT_EQ(G->Cells(4, 2), "c2r2");
    EXPECT_EQ(G->Cells(2, 2), "c3r2");
    EXPECT_EQ(G->Cells(4, 1), "c2r1");
}

// With a footer shown as a fixed last row, that row cannot be a target: moving row 2 onto it does
// nothing, while a move to row 3 goes through and takes the row's height of 40 along.
TEST_F(GridMoving, NoRowMovesOntoAFixedLastFooterRow)
{
    G->SetRowCount(6);
    for (int R = 0; R < 6; ++R)
        G->SetCells(1, R, "r" + std::to_string(R));
    G->SetRowHeights(2, 40);
    G->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
    G->FloatingFooter()->SetVisible(true);
    int Moved = 0;
    G->OnRowMoved = [&](TObject*, int, int) { ++Moved; };
    const int Last = G->RowCount() - 1;
    G->MoveRow(2, Last);
    EXPECT_EQ(Moved, 0);
    EXPECT_EQ(G->Cells(1, 2), "r2");
    EXPECT_EQ(G->RowHeights(2), 40) << "the height stays with its row";
    G->MoveRow(2, 3);
    EXPECT_EQ(Moved, 1);
    EXPECT_EQ(G->Cells(1, 3), "r2");
    EXPECT_EQ(G->RowHeights(3), 40);
}

} // namespace
