// Cell types without a window: check boxes with the change record, typed
// values, radio groups and nodes.

#include <gtest/gtest.h>

#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"
#include "tests/support/Grids.h"

namespace {

// A plain check box (last argument false) leaves the cell's text alone, so "07" survives; the
// third argument is only the starting state. Changing the state of a cell without a box fails and
// returns false.
TEST(GridCellTypes, PlainCheckBoxKeepsTheTextAndChangesState)
{
    auto G = MakeGrid(4, 4);
    G->WriteCellText(2, 1, "07");
    G->PutCheckBox(2, 1, false, false);
    EXPECT_EQ(G->GetCellType(2, 1), ctCheckBox);
    bool State = true;
    ASSERT_TRUE(G->GetCheckBoxState(2, 1, State));
    EXPECT_FALSE(State);
    EXPECT_EQ(G->ReadCellText(2, 1), "07");
    EXPECT_TRUE(G->ChangeCheckBoxState(2, 1, true));
    ASSERT_TRUE(G->GetCheckBoxState(2, 1, State));
    EXPECT_TRUE(State);
    EXPECT_FALSE(G->ChangeCheckBoxState(3, 1, true));
    EXPECT_TRUE(G->HasCheckBox(2, 1));
    EXPECT_FALSE(G->HasCheckBox(3, 1));
}

TEST(GridCellTypes, PutCheckBoxOnAnEmptyCellLeavesItEmpty)
{
    auto G = MakeGrid(2, 2);
    G->PutCheckBox(0, 0, true, false);
    // With the data flag off, a checked box writes nothing into an empty cell. The cell still
    // becomes a check box type.
    EXPECT_EQ(G->Cells(0, 0), "");
    EXPECT_EQ(G->GetCellType(0, 0), ctCheckBox);
}

TEST(GridCellTypes, DataCheckBoxReadsAndTogglesItsText)
{
    auto G = MakeGrid(3, 3);
    // A data check box (last argument true) keeps its state in the cell text, "Y" for checked and
    // "N" for unchecked. Toggling it therefore rewrites the text.
    G->PutCheckBox(1, 1, true, true);
    EXPECT_EQ(G->ReadCellText(1, 1), "Y");
    bool State = false;
    ASSERT_TRUE(G->GetCheckBoxState(1, 1, State));
    EXPECT_TRUE(State);
    // A false third argument makes the toggle non-interactive, so OnCanEditCell is not asked.
    EXPECT_TRUE(G->ToggleCheckBox(1, 1, false));
    EXPECT_EQ(G->ReadCellText(1, 1), "N");
}

// Toggling records what the box went from and to, for plain and data boxes.
TEST(GridCellTypes, ToggleRecordsTheChange)
{
    auto G = MakeGrid(3, 3);
    // The recorder lives on the stack after the grid. It is detached at the end so the grid never
    // holds a pointer to it once it is gone.
    TProGridUndoRedo Rec(nullptr);
    G->SetUndoRedo(&Rec);
    G->PutCheckBox(0, 0, false, false);
    G->PutCheckBox(1, 0, false, true);
    ASSERT_TRUE(G->ToggleCheckBox(0, 0, false));
    ASSERT_TRUE(G->ToggleCheckBox(1, 0, false));
    ASSERT_TRUE(G->ToggleCheckBox(0, 0, false));
    ASSERT_EQ(Rec.Count(), 3);
    // Both the plain box (column 0) and the data box (column 1) are recorded as "N"/"Y" pairs. The
    // third entry is the plain box going back from "Y" to "N".
    const struct { int Col; const char* Orig; const char* New; } Expected[] = {
        {0, "N", "Y"}, {1, "N", "Y"}, {0, "Y", "N"}};
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Rec.Items(I)->Col, Expected[I].Col) << I;
        EXPECT_EQ(Rec.Items(I)->OrigValue, Expected[I].Orig) << I;
        EXPECT_EQ(Rec.Items(I)->Value, Expected[I].New) << I;
    }
    // Setting a state directly records nothing.
    G->ChangeCheckBoxState(0, 0, true);
    EXPECT_EQ(Rec.Count(), 3);
    G->SetUndoRedo(nullptr);
}

TEST(GridCellTypes, InteractiveToggleAsksWhetherTheCellMayBeEdited)
{
    auto G = MakeGrid(2, 2);
    G->PutCheckBox(0, 0, false, false);
    // An interactive toggle (third argument true) asks OnCanEditCell. The refusal leaves the box
    // unchecked and makes the toggle return false.
    G->OnCanEditCell = [](TObject*, int, int, bool& Can) { Can = false; };
    EXPECT_FALSE(G->ToggleCheckBox(0, 0, true));
    bool State = true;
    G->GetCheckBoxState(0, 0, State);
    EXPECT_FALSE(State);
}

// A check box or radio group that is always active answers a click without
// asking whether the cell may be edited.
TEST(GridCellTypes, AlwaysActiveBoxesDoNotAskWhetherTheCellMayBeEdited)
{
    // Each pass builds a fresh grid. When the boxes are not always active, the handler is asked
    // twice, once for the check box and once for the radio group, and refuses both times.
    for (bool Always : {false, true}) {
        auto G = MakeGrid(2, 2);
        int Asked = 0;
        G->OnCanEditCell = [&Asked](TObject*, int, int, bool& Can) {
            ++Asked;
            Can = false;
        };
        G->ControlLook()->SetCheckAlwaysActive(Always);
        G->ControlLook()->SetRadioAlwaysActive(Always);
        G->PutCheckBox(0, 0, false, false);
        EXPECT_EQ(G->ToggleCheckBox(0, 0, true), Always) << Always;
        bool State = !Always;
        G->GetCheckBoxState(0, 0, State);
        EXPECT_EQ(State, Always) << Always;

        // The radio cell is set up by hand: its item list goes into CellBitmap and its current
        // item into CellIndex. The test never frees the list.
        TCellGraphic* R = G->NewCellGraphic(1, 1);
        auto* Items = new TStringList();
        Items->Add("a");
        Items->Add("b");
        R->CellType = ctRadio;
        R->CellBitmap = Items;
        R->CellCreated = true;
        R->CellIndex = 0;
        G->CycleRadioItem(1, 1, true);
        // The interactive cycle moves from item 0 to item 1 only when no permission is asked.
        EXPECT_EQ(R->CellIndex, Always ? 1 : 0) << Always;
        EXPECT_EQ(Asked, Always ? 0 : 2) << Always;
    }
}

// Without PreciseCheckBoxCheck the whole cell counts as the box; with it only
// the box of CheckSize at its place (top left here, 2 pixels in).
TEST(GridCellTypes, PointInCheckBox)
{
    auto G = MakeGrid(4, 4);
    // A 60-pixel column leaves the bottom-right corner well away from the box. That corner is
    // inside in whole-cell mode and outside in precise mode.
    G->SetColWidths(1, 60);
    G->PutCheckBox(1, 1, false, false);
    // Cells (2,2) and (3,2) are merged, so (3,2) is a covered cell and never reports a box of its
    // own.
    G->MergeCells(2, 2, 2, 1);
    G->PutCheckBox(2, 2, false, false);
    const TRect Cell = G->MergedCellRect(1, 1);
    EXPECT_TRUE(G->PtInCheckBox(1, 1, Cell.right - 1, Cell.bottom - 1));
    EXPECT_FALSE(G->PtInCheckBox(0, 1, Cell.left + 3, Cell.top + 3)) << "no box";
    EXPECT_FALSE(G->PtInCheckBox(3, 2, Cell.left + 3, Cell.top + 3)) << "covered cell of a box";
    G->MouseActions()->PreciseCheckBoxCheck = true;
    const int S = G->ControlLook()->CheckSize();
    // The box covers S pixels from left+2 and top+2, up to left+1+S inclusive. With S of 15,
    // offsets 2 to 16 are inside and 1 and 17 are outside, on each axis.
    const struct { int X; int Y; bool In; } Cases[] = {
        {Cell.left + 2, Cell.top + 2, true},
        {Cell.left + 1 + S, Cell.top + 1 + S, true},
        {Cell.left + 1, Cell.top + 2, false},
        {Cell.left + 2, Cell.top + 1, false},
        {Cell.left + 2 + S, Cell.top + 2, false},
        {Cell.left + 2, Cell.top + 2 + S, false},
        {Cell.right - 1, Cell.bottom - 1, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(G->PtInCheckBox(1, 1, C.X, C.Y), C.In) << C.X - Cell.left << "," << C.Y - Cell.top;
    // A box at the bottom, centred: the box moves with the cell's alignment.
    G->GetCellGraphic(1, 1)->CellVAlign = vaBottom;
    G->OnGetAlignment = [](TObject*, int, int, TAlignment& H, TVAlignment&) { H = taCenter; };
    // Centred means half the spare width lies to the left: for a rect 60 wide and S of 15, L is
    // left+22 by integer division. Bottom alignment leaves a 2-pixel gap below the box.
    const int L = Cell.left + (Cell.right - Cell.left - S) / 2;
    const int T = Cell.bottom - S - 2;
    EXPECT_TRUE(G->PtInCheckBox(1, 1, L, T));
    EXPECT_TRUE(G->PtInCheckBox(1, 1, L + S - 1, T + S - 1));
    EXPECT_FALSE(G->PtInCheckBox(1, 1, L - 1, T));
    EXPECT_FALSE(G->PtInCheckBox(1, 1, L, T + S));
}

TEST(GridCellTypes, TypedValues)
{
    auto G = MakeGrid(2, 2);
    // An empty cell and a lone "-" read as 0 without an error, and spaces around a number are
    // ignored. Trailing letters or no digits raise EProGridError with the exact message checked
    // below.
    const struct { const char* Text; int Value; bool Fails; } IntCases[] = {
        {"", 0, false}, {"-", 0, false}, {"42", 42, false}, {" -7 ", -7, false}, {"12a", 0, true}, {"x", 0, true}};
    for (const auto& C : IntCases) {
        G->WriteCellText(0, 0, C.Text);
        if (C.Fails) {
            try {
                G->GetCellInt(0, 0);
                ADD_FAILURE() << "no error for '" << C.Text << "'";
            } catch (const EProGridError& E) {
                EXPECT_EQ(E.Message, "Cell does not contain integer value") << C.Text;
            }
        } else {
            EXPECT_EQ(G->GetCellInt(0, 0), C.Value) << C.Text;
        }
    }
    // The default format gives two decimals, so reading back returns the rounded 3.14, not the
    // value written.
    G->SetCellFloat(1, 1, 3.14159);
    EXPECT_EQ(G->ReadCellText(1, 1), "3.14");
    EXPECT_DOUBLE_EQ(G->GetCellFloat(1, 1), 3.14);
    // FloatFormat takes one floating-point value: other formats are refused
    // and the cell keeps its text.
    const struct { const char* Format; const char* Text; } FormatCases[] = {
        {"%.3f", "3.142"}, {"%8.1e", " 3.1e+00"}, {"%.1f %%", "3.1 %"}, {"%g", "3.14159"},
        {"%s", nullptr}, {"%d", nullptr}, {"%.2f %.2f", nullptr}, {"%n", nullptr}, {"%*f", nullptr},
        {"value", nullptr}, {"%", nullptr}};
    // Each case first writes "old", so a refused format can be seen to leave the text untouched.
    for (const auto& C : FormatCases) {
        G->WriteCellText(1, 0, "old");
        G->FloatFormat = C.Format;
        if (C.Text) {
            G->SetCellFloat(1, 0, 3.14159);
            EXPECT_EQ(G->ReadCellText(1, 0), C.Text) << C.Format;
        } else {
            EXPECT_THROW(G->SetCellFloat(1, 0, 3.14159), EProGridError) << C.Format;
            EXPECT_EQ(G->ReadCellText(1, 0), "old") << C.Format;
        }
    }
    // The loop leaves FloatFormat at the refused "%", so an accepted format is put back before
    // more floats are read.
    G->FloatFormat = "%.2f";
    // Reading takes the leading number and ignores the rest, so "12.5 kg" gives 12.5. Text with no
    // number part gives 0, while "x.y" raises an error instead.
    G->WriteCellText(1, 1, "12.5 kg");
    EXPECT_DOUBLE_EQ(G->GetCellFloat(1, 1), 12.5);
    G->WriteCellText(1, 1, "abc");
    EXPECT_DOUBLE_EQ(G->GetCellFloat(1, 1), 0.0);   // no number part at all
    G->WriteCellText(1, 1, "x.y");
    try {
        G->GetCellFloat(1, 1);
        ADD_FAILURE() << "no error for x.y";
    } catch (const EProGridError& E) {
        EXPECT_EQ(E.Message, "Cell does not contain a float value");
    }
    G->SetCellInt(0, 1, -15);
    EXPECT_EQ(G->ReadCellText(0, 1), "-15");
    // Wide text written to a cell reads back unchanged through the wide accessor.
    G->WriteWideCellText(0, 0, L"\x4E2D");
    EXPECT_EQ(G->ReadWideCellText(0, 0), L"\x4E2D");
}

TEST(GridCellTypes, RadioGroupCyclesToTheStart)
{
    auto G = MakeGrid(2, 2);
    TCellGraphic* R = G->NewCellGraphic(0, 0);
    auto* Items = new TStringList();
    for (const char* S : {"a", "b", "c"})
        Items->Add(S);
    R->CellType = ctRadio;
    R->CellBitmap = Items;
    R->CellCreated = true;
    // From the last of three items, a non-interactive cycle wraps to item 0 and writes that item's
    // text into the cell. The call is expected to return false here.
    R->CellIndex = 2;
    EXPECT_FALSE(G->CycleRadioItem(0, 0, false));
    EXPECT_EQ(R->CellIndex, 0);
    EXPECT_EQ(G->ReadCellText(0, 0), "a");
    int Index = -1;
    EXPECT_TRUE(G->GetRadioIndex(0, 0, Index));
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(G->GetRadioItems(0, 0), Items);
    // With CellIndex below 0 the text selects the item.
    R->CellIndex = -1;
    G->WriteCellText(0, 0, "b");
    G->CycleRadioItem(0, 0, false);
    EXPECT_EQ(G->ReadCellText(0, 0), "c");
}

// A grid of rows "r0".."rN-1" in column 1.
std::unique_ptr<TProStringGrid> NodeGrid(int Rows)
{
    auto G = MakeGrid(3, Rows);
    for (int R = 0; R < Rows; ++R)
        G->SetCells(1, R, "r" + std::to_string(R));
    return G;
}

TEST(GridCellTypes, NodeContractsAndExpandsItsSpan)
{
    auto G = NodeGrid(12);
    // A span of 3 counts the node row itself: rows 5..7, with 6 and 7 as indented children.
    // Contracting hides those two, so RowCount drops from 12 to 10 and display row 6 shows r8.
    G->AddNode(5, 3);
    EXPECT_TRUE(G->HasNodes());
    EXPECT_TRUE(G->IsNodeRow(5));
    EXPECT_EQ(G->GetNodeSpan(5), 3);
    EXPECT_EQ(G->GetRowIndent(6), G->CellNode()->NodeIndent());
    EXPECT_EQ(G->GetRowIndent(8), 0);
    G->ContractNode(5);
    EXPECT_TRUE(G->IsNodeContracted(5));
    EXPECT_EQ(G->RowCount(), 10);
    EXPECT_TRUE(G->IsHiddenRow(6));
    EXPECT_TRUE(G->IsHiddenRow(7));
    EXPECT_EQ(G->Cells(1, 6), "r8");
    G->ExpandNode(5);
    EXPECT_EQ(G->RowCount(), 12);
    for (int R = 0; R < 12; ++R)
        EXPECT_EQ(G->Cells(1, R), "r" + std::to_string(R)) << R;
}

TEST(GridCellTypes, NestedContractionMergesTheHiddenRanges)
{
    auto G = NodeGrid(12);
    G->AddNode(2, 6);   // rows 2..7
    G->AddNode(4, 3);   // rows 4..6
    // The inner node is contracted first and hides rows 5 and 6. Contracting the outer node then
    // hides rows 3..7, five rows in all, leaving 7 shown with r8 at display row 3.
    G->ContractNode(4);
    G->ContractNode(2);
    EXPECT_EQ(G->RowCount(), 7);
    EXPECT_EQ(G->Cells(1, 3), "r8");
    // Expanding the outer node also leaves the inner one expanded, so all 12 rows return in their
    // original order.
    G->ExpandNode(2);
    EXPECT_EQ(G->RowCount(), 12);
    EXPECT_FALSE(G->IsNodeContracted(4));
    for (int R = 0; R < 12; ++R)
        EXPECT_EQ(G->Cells(1, R), "r" + std::to_string(R)) << R;
}

// Sound behaviour: a node with a span of 0 reaches to the next node, and
// contracting all nodes ends.
TEST(GridCellTypes, ContractAllNodesEndsOnSpansOfZero)
{
    auto G = NodeGrid(10);
    // Node 1 has a span of 0 and reaches up to node 4, so it hides rows 2 and 3. Node 4 with span
    // 3 hides rows 5 and 6, which is where the 10-2-2 comes from.
    G->AddNode(1, 0);
    G->AddNode(4, 3);
    G->ContractAllNodes();
    EXPECT_EQ(G->RowCount(), 10 - 2 - 2);
    EXPECT_EQ(G->Cells(1, 1), "r1");
    EXPECT_EQ(G->Cells(1, 2), "r4");
    EXPECT_EQ(G->Cells(1, 3), "r7");
    G->ExpandAllNodes();
    for (int R = 0; R < 10; ++R)
        EXPECT_EQ(G->Cells(1, R), "r" + std::to_string(R)) << R;
}

TEST(GridCellTypes, ChildRowUnderANestedNodeGrowsBothSpans)
{
    auto G = NodeGrid(10);
    G->AddNode(1, 6);   // 1..6
    G->AddNode(2, 3);   // 2..4
    // The new empty row lands at row 4, after row 3, inside both nodes. Each span grows by one and
    // each node records a count offset of 1.
    G->InsertNodeChildRow(3, 1);
    EXPECT_EQ(G->RowCount(), 11);
    EXPECT_EQ(G->GetNodeSpan(2), 4);
    EXPECT_EQ(G->GetNodeCountOffset(2), 1);
    EXPECT_EQ(G->GetNodeSpan(1), 7);
    EXPECT_EQ(G->GetNodeCountOffset(1), 1);
    EXPECT_EQ(G->Cells(1, 4), "");
    EXPECT_EQ(G->Cells(1, 5), "r4");
}

// Sound behaviour: a row colour of none clears that colour only.
TEST(GridCellTypes, RowColourNoneKeepsCheckBoxesAndMerges)
{
    auto G = MakeGrid(4, 4);
    G->PutCheckBox(1, 2, true, false);
    G->MergeCells(2, 2, 2, 1);
    // Red is set for the whole row, then cleared with clNone. The cell keeps its check box type
    // and its merge, and row 3 gets no properties object.
    G->SetRowBrushColor(2, clRed);
    EXPECT_EQ(G->GetCellBrushColor(1, 2), clRed);
    G->SetRowBrushColor(2, clNone);
    G->SetRowFontColor(2, clNone);
    EXPECT_EQ(G->GetCellBrushColor(1, 2), clNone);
    EXPECT_EQ(G->GetCellType(1, 2), ctCheckBox);
    EXPECT_TRUE(G->IsMergedCell(3, 2));
    EXPECT_EQ(G->GetCellBrushColor(3, 3), clNone);
    EXPECT_FALSE(G->HasCellProperties(1, 3));
}

// Sound behaviour: a data check box in a hidden row writes that row's text.
TEST(GridCellTypes, DataCheckBoxInAHiddenRowWritesThatRow)
{
    auto G = MakeGrid(2, 8);
    for (int R = 0; R < 8; ++R) {
        G->PutCheckBox(0, R, false, true);
        G->SetCells(1, R, "r" + std::to_string(R));
    }
    // Real rows 3 and 4 are hidden, both ends included.
    G->HideRows(3, 4);
    // Row 4 is taken as the real row, which is itself hidden, not the display row at index 4. The
    // check after showing the rows again confirms this.
    EXPECT_TRUE(G->ChangeCheckBoxState(0, 4, true));
    bool State = false;
    ASSERT_TRUE(G->GetCheckBoxState(0, 4, State));
    EXPECT_TRUE(State);
    // The shown row at display index 4 (real row 6) is untouched.
    EXPECT_EQ(G->Cells(0, 4), "N");
    G->UnHideRowsAll();
    EXPECT_EQ(G->Cells(0, 4), "Y");
    EXPECT_EQ(G->Cells(0, 6), "N");
}

} // namespace
