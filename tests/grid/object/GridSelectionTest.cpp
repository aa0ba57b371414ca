// Selection without a window: the range selection the manager uses, the
// row-update event, disjunct row and column selections and their errors.

#include <gtest/gtest.h>

#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "tests/support/Grids.h"

namespace {

TEST(GridSelection, SelectCellRangeFiresRowUpdateOnce)
{
    auto G = MakeGrid(10, 20);
    std::vector<std::pair<int, int>> Updates;
    // Each row-update event is recorded as its old and new row, so the test can count the events
    // and check what they report.
    G->OnRowUpdate = [&](TObject*, int Old, int New) { Updates.emplace_back(Old, New); };
    G->SetCurrentRow(3);
    ASSERT_EQ(Updates.size(), 1u);
    Updates.clear();
    // The expectations fit arguments in the order left column, right column, top row, bottom row:
    // a one-cell range at column 2, row 5, which moves the current row from 3 to 5 in a single
    // event.
    G->SelectCellRange(2, 2, 5, 5);
    ASSERT_EQ(Updates.size(), 1u);
    EXPECT_EQ(Updates[0], std::make_pair(3, 5));
    EXPECT_EQ(G->SelectionRect(), (TGridRect{2, 5, 2, 5}));
    EXPECT_EQ(G->Col(), 2);
    EXPECT_EQ(G->Row(), 5);
    // Setting the row that is already current reports no further update, so the count stays at
    // one.
    G->SetCurrentRow(5);
    EXPECT_EQ(Updates.size(), 1u);
}

TEST(GridSelection, SelectCellRangeSelectsARectangle)
{
    auto G = MakeGrid(10, 20);
    // Columns 0 to 3 and rows 4 to 9; the current cell lands on the right column and bottom row, 3
    // and 9.
    G->SelectCellRange(0, 3, 4, 9);
    EXPECT_EQ(G->SelectionRect(), (TGridRect{0, 4, 3, 9}));
    EXPECT_EQ(G->Col(), 3);
    EXPECT_EQ(G->Row(), 9);
    EXPECT_TRUE(G->IsCellSelected(2, 6));
    EXPECT_FALSE(G->IsCellSelected(4, 6));
}

TEST(GridSelection, RowAndColumnIndexErrors)
{
    auto G = MakeGrid(4, 6);
    G->HideRows(1, 1);
    // Both ends of the valid range are probed: -1 below it, and RowCount plus HiddenRowCount, one
    // past the last row once the hidden row is counted too.
    for (int Bad : {-1, G->RowCount() + G->HiddenRowCount()}) {
        try {
            G->IsRowSelected(Bad);
            ADD_FAILURE() << Bad;
        } catch (const EProGridError& E) {
            EXPECT_EQ(E.Message, "Invalid row accessed");
        }
        // The setter rejects the same indexes as the query.
        EXPECT_THROW(G->SetRowSelected(Bad, true), EProGridError);
    }
    try {
        G->IsColSelected(4);
        ADD_FAILURE();
    } catch (const EProGridError& E) {
        EXPECT_EQ(E.Message, "Invalid column accessed");
    }
    // With one row hidden, RowCount is still below the upper bound RowCount plus HiddenRowCount,
    // so this index is accepted.
    EXPECT_NO_THROW(G->IsRowSelected(G->RowCount()));
}

TEST(GridSelection, VetoedRowSelectionChangesNothing)
{
    auto G = MakeGrid(4, 6);
    G->MouseActions()->SetDisjunctRowSelect(true);
    int Selected = 0;
    // The before-event vetoes every row through its Allow flag, so neither the mark nor the
    // after-event may follow.
    G->OnRowDisjunctSelect = [](TObject*, int, bool, bool& Allow) { Allow = false; };
    G->OnRowDisjunctSelected = [&](TObject*, int) { ++Selected; };
    G->SetRowSelected(2, true);
    EXPECT_FALSE(G->IsRowSelected(2));
    EXPECT_EQ(Selected, 0);
}

TEST(GridSelection, RangeToRowSelection)
{
    auto G = MakeGrid(4, 10, 1, 1);
    G->MouseActions()->SetDisjunctRowSelect(true);
    G->SetRowSelected(8, true);
    G->SetSelection(TGridRect{1, 2, 2, 4});
    // Without clearing, rows 2 to 4 of the range are added to the mark on row 8, giving four
    // marked rows.
    G->RangeToRowSelection(false);
    EXPECT_TRUE(G->IsRowSelected(8));
    EXPECT_TRUE(G->IsRowSelected(3));
    EXPECT_EQ(G->SelectedRowCount(), 4);
    // With clearing, the old mark on row 8 goes and only the three range rows remain.
    G->RangeToRowSelection(true);
    EXPECT_FALSE(G->IsRowSelected(8));
    EXPECT_EQ(G->SelectedRowCount(), 3);
    G->ClearRowSelection();
    EXPECT_EQ(G->SelectedRowCount(), 0);
}

TEST(GridSelection, FixedCellsAreNeverSelected)
{
    auto G = MakeGrid(5, 5, 1, 1);
    // The rectangle starts at row and column 0, but with one fixed row and one fixed column those
    // fixed cells are not reported as selected.
    G->SetSelection(TGridRect{0, 0, 3, 3});
    EXPECT_FALSE(G->IsCellSelected(0, 2));
    EXPECT_FALSE(G->IsCellSelected(2, 0));
    EXPECT_TRUE(G->IsCellSelected(2, 2));
}

// Sound behaviour: inserted rows shift the row selection marks with them.
TEST(GridSelection, InsertedRowsShiftTheRowMarks)
{
    auto G = MakeGrid(3, 8);
    G->MouseActions()->SetDisjunctRowSelect(true);
    G->SetRowSelected(5, true);
    // Two rows inserted at index 2 push the mark on row 5 to row 7; removing row 0 then pulls it
    // back to row 6.
    G->InsertRows(2, 2);
    EXPECT_TRUE(G->IsRowSelected(7));
    EXPECT_FALSE(G->IsRowSelected(5));
    G->RemoveRows(0, 1);
    EXPECT_TRUE(G->IsRowSelected(6));
}

TEST(GridSelection, ModifiedMarks)
{
    auto G = MakeGrid(3, 5);
    // Row 40 lies past the grid's rows, yet the modified query returns false instead of raising
    // the index error that the selection queries give.
    EXPECT_FALSE(G->IsRowModified(40));
    G->SetRowModified(3, true);
    EXPECT_TRUE(G->IsRowModified(3));
    G->SetRowModified(3, false);
    EXPECT_FALSE(G->IsRowModified(3));
}

} // namespace
