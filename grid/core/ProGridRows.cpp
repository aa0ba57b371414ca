// Row and column insertion, removal, clearing and moves, keeping what hangs
// on rows in step: cell objects, heights, hidden rows, row flags, merges,
// the current row and the footer row. The row steps they share are the row
// steps part's (GridRowSteps.cpp).

#include <algorithm>

#include "grid/core/FloatingFooter.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"

namespace {

// A hidden row's real index once the shown real rows Removed (ascending)
// are gone: the hidden rows keep their order.
struct TAfterRemoval {
    const std::vector<int>& Removed;
    int operator()(int Idx) const
    {
        return Idx - static_cast<int>(std::lower_bound(Removed.begin(), Removed.end(), Idx) - Removed.begin());
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Removal

void TProStringGrid::RemoveRowRange(int ARow, int ACount, THiddenRowStore::TRenumberRoom* Renumber)
{
    if (ARow < 0 || ARow >= RowCount() || ACount <= 0)
        return;
    ACount = std::min(ACount, RowCount() - ARow);
    const int KeepFooters = FFixedFooters;
    FFixedFooters = 0;
    const int LastWidth = ColWidths(ColCount() - 1);
    BeginUpdate();
    const int OldTop = TopRow();
    const int OldRow = Row();
    const bool RowSelect = HasOption(goRowSelect);
    if (RowSelect)
        SetOptions(Options() & ~static_cast<TGridOptions>(goRowSelect));

    FRowSteps->SplitMergesCrossingRows(ARow, ACount);
    const std::vector<int> RemovedReal = FRowSteps->RealRowsOf(ARow, ACount);
    if (Renumber)
        FHiddenRows.Renumber(*Renumber, TAfterRemoval{RemovedReal});
    FRowSteps->ShiftRowFlagsForRemoval(ARow, ACount, RemovedReal);

    // Deleting the last rows of the grid would leave the base one row; an
    // empty rest is kept as one emptied row.
    DeleteRows(ARow, ACount);
    NormalRowCount = RowCount();

    FFixedFooters = KeepFooters;
    FRowSteps->RestoreCurrentRowAfterRemoval(OldRow, OldTop);
    SetColWidths(ColCount() - 1, LastWidth);
    EndUpdate();
    CellsChanged(TRect{0, ARow, ColCount() - 1, ARow + ACount});
    if (TopRow() >= RowCount() - 1 && RowCount() - 1 >= TStringGrid::FixedRows())
        SetTopRow(RowCount() - 1);
    if (RowSelect)
        SetOptions(Options() | goRowSelect);
    FRowSteps->RowsChanged();
}

void TProStringGrid::RemoveRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount <= 0)
        return;
    ACount = std::min(ACount, RowCount() - ARow);
    // The hidden rows' renumbering has its memory before any row changes.
    THiddenRowStore::TRenumberRoom Renumber =
        FHiddenRows.PrepareRenumber(TAfterRemoval{FRowSteps->RealRowsOf(ARow, ACount)});
    FRowSteps->SplitMergesCrossingRows(ARow, ACount);
    for (int R = ARow; R < ARow + ACount; ++R)
        FRowSteps->FreeRowObjects(R);
    RemoveRowRange(ARow, ACount, &Renumber);
}

void TProStringGrid::RemoveSelectedRows()
{
    BeginUpdate();
    const int First = TStringGrid::FixedRows();
    const int Last = RowCount() - FFixedFooters - 1;
    if (FMouseActions->DisjunctRowSelect()) {
        for (int R = Last; R >= First; --R) {
            const int Key = FMouseActions->RowSelectPersistent ? DisplayToRealRow(R) : R;
            if (FRowSelectFlags.Get(Key) == 1)
                RemoveRows(R, 1);
        }
    } else {
        const TGridRect S = Selection();
        const int Top = std::max(std::min(S.Top, S.Bottom), First);
        const int Bottom = std::min(std::max(S.Top, S.Bottom), Last);
        if (Bottom >= Top)
            RemoveRows(Top, Bottom - Top + 1);
    }
    EndUpdate();
}

void TProStringGrid::DeleteRowsPlain(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount <= 0)
        return;
    ACount = std::min(ACount, RowCount() - ARow);
    const int LastWidth = ColWidths(ColCount() - 1);
    const int OldRow = Row();
    const int OldTop = TopRow();
    const std::vector<int> RemovedReal = FRowSteps->RealRowsOf(ARow, ACount);
    // The hidden rows' renumbering has its memory before any row changes.
    THiddenRowStore::TRenumberRoom Renumber = FHiddenRows.PrepareRenumber(TAfterRemoval{RemovedReal});
    BeginUpdate();
    FRowSteps->SplitMergesCrossingRows(ARow, ACount);
    // The removed rows' cell objects are freed (the shift overwrites their
    // references); texts, objects and heights of the rows below move up.
    for (int R = ARow; R < ARow + ACount; ++R)
        FRowSteps->FreeRowObjects(R);
    for (int R = ARow; R + ACount < RowCount(); ++R) {
        FRowSteps->CopyRowCells(R + ACount, R);
        SetRowHeights(R, RowHeights(R + ACount));
    }
    for (int R = std::max(RowCount() - ACount, ARow); R < RowCount(); ++R)
        FRowSteps->DropRowCells(R);
    if (FMouseActions->DisjunctRowSelect())
        FRowSteps->ShiftRowFlagsForRemoval(ARow, ACount, RemovedReal);
    FHiddenRows.Renumber(Renumber, TAfterRemoval{RemovedReal});
    FRowSteps->ChangeRowCount(std::max(RowCount() - ACount, 1));
    FRowSteps->RowsRemoved(ACount);
    SetColWidths(ColCount() - 1, LastWidth);
    if (OldRow < RowCount()) {
        SetRow(OldRow);
        SetTopRow(OldTop);
    } else if (TStringGrid::FixedRows() < RowCount()) {
        SetRow(TStringGrid::FixedRows());
        SetTopRow(TStringGrid::FixedRows());
    }
    EndUpdate();
    CellsChanged(TRect{0, ARow, ColCount() - 1, ARow + ACount});
    FRowSteps->RowsChanged();
}

void TProStringGrid::RemoveRowsFull(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount <= 0)
        return;
    ACount = std::min(ACount, RowCount() - ARow);
    const int LastWidth = ColWidths(ColCount() - 1);
    const std::vector<int> RemovedReal = FRowSteps->RealRowsOf(ARow, ACount);
    // The hidden rows' renumbering has its memory before any row changes.
    THiddenRowStore::TRenumberRoom Renumber = FHiddenRows.PrepareRenumber(TAfterRemoval{RemovedReal});
    FRowSteps->SplitMergesCrossingRows(ARow, ACount);
    for (int R = ARow; R < ARow + ACount; ++R)
        FRowSteps->FreeRowObjects(R);
    BeginUpdate();
    const int OldRow = Row();
    const int OldTop = TopRow();
    const int KeepFooters = FFixedFooters;
    FFixedFooters = 0;
    FHiddenRows.Renumber(Renumber, TAfterRemoval{RemovedReal});
    if (FShowModified->Enabled)
        FModifiedRowFlags.DeleteAt(ARow, ACount);
    FRowSteps->ShiftRowFlagsForRemoval(ARow, ACount, RemovedReal);
    for (int R = ARow; R + ACount < RowCount(); ++R) {
        FRowSteps->CopyRowCells(R + ACount, R);
        SetRowHeights(R, RowHeights(R + ACount));
    }
    for (int R = std::max(RowCount() - ACount, ARow); R < RowCount(); ++R)
        FRowSteps->DropRowCells(R);
    FRowSteps->ChangeRowCount(std::max(RowCount() - ACount, 1));
    FRowSteps->RowsRemoved(ACount);
    FFixedFooters = KeepFooters;
    FRowSteps->RestoreCurrentRowAfterRemoval(OldRow, OldTop);
    SetColWidths(ColCount() - 1, LastWidth);
    EndUpdate();
    CellsChanged(TRect{0, ARow, ColCount() - 1, ARow + ACount});
    const int PullTo = RowCount() + TStringGrid::FixedRows() - VisibleRowCount() - 2;
    if (PullTo > 0 && TopRow() >= PullTo)
        SetTopRow(PullTo);
    FRowSteps->RowsChanged();
}

// ---------------------------------------------------------------------------
// Insertion

void TProStringGrid::InsertRows(int ARow, int ACount, bool MoveControls)
{
    FRowSteps->InsertRowsCore(ARow, ACount, MoveControls, true);
}

void TProStringGrid::AddRow()
{
    if (FFloatingFooter->Visible() && RowCount() > 0) {
        // The footer row stays last and keeps its texts.
        InsertRows(RowCount() - 1, 1, true);
        if (FFloatingFooter->FooterStyle() == fsFixedLastRow)
            ClearRows(RowCount() - 2, 1);
    } else {
        FRowSteps->ChangeRowCount(RowCount() + 1);
        ClearRows(RowCount() - 1, 1);
        FRowSteps->RowsChanged();
    }
}

// ---------------------------------------------------------------------------
// Columns

namespace {

// The properties object of column ACol of the store's row Pos; none for a
// row not hidden (Pos at the store's end).
TCellProperties* StoredProps(const THiddenRowStore& Store, std::size_t Pos, int ACol)
{
    if (Pos >= Store.size() || ACol < 0 || ACol >= Store.ColCount(Pos))
        return nullptr;
    const TGridCell* Cell = Store.Cell(Pos, ACol);
    return Cell ? dynamic_cast<TCellProperties*>(Cell->Object) : nullptr;
}

// Splits, in the cells kept for hidden rows, every merged range with a cell
// in columns First..Last that Cut selects. A column change then leaves no
// stored covered cell pointing at a base that is no longer its own.
template <typename TCut>
void SplitStoredMerges(const THiddenRowStore& Store, int First, int Last, TCut Cut)
{
    for (std::size_t K = 0; K < Store.size(); ++K)
        for (int C = std::max(First, 0); C <= Last && C < Store.ColCount(K); ++C) {
            TCellProperties* P = StoredProps(Store, K, C);
            if (!P || (P->CellSpanX <= 0 && P->CellSpanY <= 0) || !Cut(*P))
                continue;
            const TPoint Base = P->BaseCellOf(C, Store.Idx(K));
            TCellProperties* BP = StoredProps(Store, Store.Find(static_cast<int>(Base.y)), static_cast<int>(Base.x));
            const int SX = BP && BP->IsBaseCell ? std::max(BP->CellSpanX, 0) : 0;
            const int SY = BP && BP->IsBaseCell ? std::max(BP->CellSpanY, 0) : 0;
            for (int R = static_cast<int>(Base.y); R <= Base.y + SY; ++R)
                if (const std::size_t Row = Store.Find(R); Row < Store.size())
                    for (int X = static_cast<int>(Base.x); X <= Base.x + SX; ++X)
                        if (TCellProperties* Q = StoredProps(Store, Row, X)) {
                            Q->IsBaseCell = true;
                            Q->CellSpanX = -1;
                            Q->CellSpanY = -1;
                        }
            // A covered cell whose base was not found is released alone.
            P->IsBaseCell = true;
            P->CellSpanX = -1;
            P->CellSpanY = -1;
        }
}

} // namespace

void TProStringGrid::RemoveCols(int ACol, int ACount)
{
    if (ACol < 0 || ACount <= 0 || ACol >= AllColCount())
        return;
    ACount = std::min(ACount, AllColCount() - ACol);
    ClearCols(ACol, ACount);
    // Hidden rows lose the same columns, so that they come back with their
    // cells in place; their merges through the columns are split and the
    // grid's own objects of the removed cells freed.
    SplitStoredMerges(FHiddenRows, ACol, ACol + ACount - 1, [](const TCellProperties&) { return true; });
    // Each object is freed once its cell is gone; the store takes no memory
    // for it.
    FHiddenRows.RemoveCols(ACol, ACount, [](TObject* Gone) { FreeOwnedCellObject(Gone); });
    // Only rows that hold cells have any to move: the others are skipped.
    // Moving cells within a row never fills an empty one, so the rows are
    // listed once for all the columns.
    const std::vector<int> StoredRows = FRowSteps->StoredRowsBelow(std::max(RowCount(), FRowSteps->LargestRowCount()));
    for (int C = ACol; C + ACount < AllColCount(); ++C) {
        for (const int R : StoredRows) {
            SetCells(C, R, Cells(C + ACount, R));
            SetObjects(C, R, Objects(C + ACount, R));
        }
        SetColWidths(C, ColWidths(C + ACount));
        if (C < 512 && C + ACount < 512)
            FColumnVisible[C] = FColumnVisible[C + ACount];
    }
    for (int C = std::max(AllColCount() - ACount, ACol); C < AllColCount(); ++C)
        for (const int R : StoredRows) {
            SetCells(C, R, "");
            SetObjects(C, R, nullptr);
        }
    SetColCount(std::max(ColCount() - ACount, 1));
    CellsChanged(TRect{ACol, 0, ACol + ACount, RowCount() - 1});
}

void TProStringGrid::InsertCols(int ACol, int ACount)
{
    if (ACol < 0 || ACount <= 0)
        return;
    ACol = std::min(ACol, AllColCount());
    // A merged range with columns on both sides of the insertion is split
    // first: its covered cells to the right would otherwise point at a
    // base ACount columns short of their own.
    if (PropertiesCreated && ACol < AllColCount()) {
        for (int R = NextStoredRow(0); R < std::min(RowCount(), StoredRowCount()); R = NextStoredRow(R + 1))
            if (TCellProperties* P = CellProperties(ACol, R); P && !P->IsBaseCell && P->CellSpanX > 0)
                SplitCells(ACol, R);
    }
    SplitStoredMerges(FHiddenRows, ACol, ACol,
                      [](const TCellProperties& P) { return !P.IsBaseCell && P.CellSpanX > 0; });
    FHiddenRows.InsertCols(ACol, ACount);
    SetColCount(ColCount() + ACount);
    // Only rows that hold cells have any to move: the others are skipped.
    // Moving cells within a row never fills an empty one, so the rows are
    // listed once for all the columns.
    const std::vector<int> StoredRows = FRowSteps->StoredRowsBelow(std::max(RowCount(), FRowSteps->LargestRowCount()));
    for (int C = AllColCount() - 1; C >= ACol + ACount; --C) {
        for (const int R : StoredRows) {
            SetCells(C, R, Cells(C - ACount, R));
            SetObjects(C, R, Objects(C - ACount, R));
        }
        if (C < 512 && C - ACount < 512)
            FColumnVisible[C] = FColumnVisible[C - ACount];
        if (C < ColCount())
            SetColWidths(C, ColWidths(C - ACount));
    }
    for (int C = ACol; C < ACol + ACount; ++C) {
        SetColWidths(C, DefaultColWidth());
        if (C < 512)
            FColumnVisible[C] = true;
        for (const int R : StoredRows) {
            SetCells(C, R, "");
            SetObjects(C, R, nullptr);
        }
    }
}

// ---------------------------------------------------------------------------
// Clearing

void TProStringGrid::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    const bool Destroying = IsDestroying();
    // A merged range cut by the rectangle, or whose base cell goes, is split
    // first, so that no covered cell is left pointing at a cleared base.
    // Only stored cells hold texts, objects or merges: the loops end with
    // the storage, so clearing a wide, sparse grid costs what it holds.
    if (PropertiesCreated && !FRowSteps->DiscardingScratchRows)
        for (int R = NextStoredRow(ARow1); R <= std::min(ARow2, StoredRowCount() - 1); R = NextStoredRow(R + 1))
            for (int C = ACol1; C <= std::min(ACol2, StoredColCount(R) - 1); ++C)
                if (IsMergedCell(C, R))
                    SplitCells(C, R);
    for (int R = NextStoredRow(ARow1); R <= std::min(ARow2, StoredRowCount() - 1); R = NextStoredRow(R + 1))
        for (int C = ACol1; C <= std::min(ACol2, StoredColCount(R) - 1); ++C) {
            if (Objects(C, R)) {
                if (FRowSteps->DiscardingScratchRows)
                    SetObjects(C, R, nullptr);
                else
                    FreeCellProperties(C, R);
            }
            if (!Destroying && !Cells(C, R).empty())
                WriteCellText(C, R, "");
        }
    if (!Destroying)
        CellsChanged(TRect{ACol1, ARow1, ACol2, ARow2});
}

void TProStringGrid::ClearRows(int ARow, int ACount)
{
    if (RowCount() <= 0 || ACount < 1)
        return;
    ClearRect(0, ARow, AllColCount() - 1, ARow + ACount - 1);
}

void TProStringGrid::ClearCols(int ACol, int ACount)
{
    if (RowCount() <= 0 || ACount < 1)
        return;
    ClearRect(ACol, 0, ACol + ACount - 1, RowCount() - 1);
}

void TProStringGrid::ClearSelectedCells()
{
    if (FMouseActions->DisjunctRowSelect()) {
        for (int R = TStringGrid::FixedRows(); R < RowCount(); ++R) {
            const int Key = FMouseActions->RowSelectPersistent ? DisplayToRealRow(R) : R;
            if (FRowSelectFlags.Get(Key) == 1)
                ClearRows(R, 1);
        }
    } else if (FMouseActions->DisjunctColSelect()) {
        for (int C = TStringGrid::FixedCols(); C < ColCount(); ++C)
            if (FColSelectFlags.Get(C) == 1)
                ClearCols(C, 1);
    } else {
        const TGridRect S = Selection();
        ClearRect(S.Left, S.Top, S.Right, S.Bottom);
    }
}

void TProStringGrid::ClearAllCells()
{
    if (HasNodes() && !IsDestroying())
        RemoveAllNodes();
    ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
}

// ---------------------------------------------------------------------------
// Moves

void TProStringGrid::MoveColumnWithControls(int FromIndex, int ToIndex)
{
    // An index outside the grid raises (as MoveColumn) before any merge is cut.
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= ColCount() || ToIndex >= ColCount())
        throw EInvalidGridOperation("Grid index out of range");
    if (FColumnOrder->Count() == 0)
        ResetColumnOrder();
    // The cells move by their real columns, hidden ones included.
    FRowSteps->SplitMergesCutByMove(true, DisplayToRealCol(FromIndex), DisplayToRealCol(ToIndex));
    MoveColumn(FromIndex, ToIndex);
}

void TProStringGrid::MoveRowWithControls(int FromIndex, int ToIndex)
{
    // An index outside the grid raises (as MoveRow) before any merge is cut
    // or hidden row renumbered.
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= RowCount() || ToIndex >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
    // A row moved past hidden rows takes them along in real numbering; the
    // renumbering has its memory before any merge is cut.
    const int RealFrom = DisplayToRealRow(FromIndex);
    const int RealTo = DisplayToRealRow(ToIndex);
    const auto Renumbered = [RealFrom, RealTo](int Idx) {
        if (RealFrom < RealTo && Idx > RealFrom && Idx < RealTo)
            return Idx - 1;
        if (RealTo < RealFrom && Idx > RealTo && Idx < RealFrom)
            return Idx + 1;
        return Idx;
    };
    THiddenRowStore::TRenumberRoom Room = FHiddenRows.PrepareRenumber(Renumbered);
    FRowSteps->SplitMergesCutByMove(false, FromIndex, ToIndex);
    FHiddenRows.Renumber(Room, Renumbered);
    MoveRow(FromIndex, ToIndex);
    FRowSteps->RowsChanged();
}
