// The row steps part: a row's cells, the merges a row change cuts, the row
// count change, what follows a removal, rows moving between the grid and
// its store of hidden rows, and the counts kept beside the grid's own.

#include "grid/core/GridRowSteps.h"

#include <algorithm>

#include "grid/core/FloatingFooter.h"
#include "grid/core/GridCoreHost.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"

namespace {

// A hidden row's real index once Count rows come in at real row At.
struct TAfterInsert {
    int At;
    int Count;
    int operator()(int Idx) const { return Idx >= At ? Idx + Count : Idx; }
};

} // namespace

TGridRowSteps::TGridRowSteps(TProStringGrid& AGrid, IGridCoreHost& AHost)
    : G(AGrid), Host(AHost)
{
}

TGridRowSteps::~TGridRowSteps() = default;

// ---------------------------------------------------------------------------
// A row's cells

void TGridRowSteps::CopyRowCells(int FromRow, int ToRow)
{
    const int Cols = G.AllColCount();
    for (int C = 0; C < Cols; ++C) {
        G.SetCells(C, ToRow, G.Cells(C, FromRow));
        G.SetObjects(C, ToRow, G.Objects(C, FromRow));
    }
}

void TGridRowSteps::DropRowCells(int ARow)
{
    const int Cols = G.AllColCount();
    for (int C = 0; C < Cols; ++C) {
        if (!G.Cells(C, ARow).empty())
            G.SetCells(C, ARow, "");
        if (G.Objects(C, ARow))
            G.SetObjects(C, ARow, nullptr);
    }
}

void TGridRowSteps::FreeRowObjects(int ARow)
{
    if (!G.PropertiesCreated)
        return;
    const int Cols = G.AllColCount();
    for (int C = 0; C < Cols; ++C)
        if (G.Objects(C, ARow))
            G.FreeCellProperties(C, ARow);
}

void TGridRowSteps::FreeHiddenRowObjects()
{
    // The stored objects only, read from the hidden rows as they are: the
    // rows go right after, so nothing is written back.
    THiddenRowStore& Hidden = Host.HiddenRowStore();
    for (const THiddenRowRef& Item : Hidden)
        Item->Items.ForEachObject(Host.CellObjectFreer());
    Hidden.Clear();
}

std::vector<int> TGridRowSteps::StoredRowsBelow(int Limit) const
{
    std::vector<int> Rows;
    for (int R = G.NextStoredRow(0); R < std::min(Limit, G.StoredRowCount()); R = G.NextStoredRow(R + 1))
        Rows.push_back(R);
    return Rows;
}

void TGridRowSteps::WriteRealCellText(int ACol, int ARow, const String& Value)
{
    if (const THiddenRowRef Item = G.GetHiddenRowData(ARow)) {
        while (Item->Items.Count() <= ACol)
            Item->Items.Add("");
        Item->Items.Put(ACol, Value);
        return;
    }
    G.WriteCellText(ACol, G.RealToDisplayRow(ARow), Value);
}

// ---------------------------------------------------------------------------
// Row changes

std::vector<int> TGridRowSteps::RealRowsOf(int ARow, int ACount) const
{
    const THiddenRowStore& Hidden = G.HiddenRows();
    std::vector<int> Result;
    Result.reserve(static_cast<std::size_t>(std::max(ACount, 0)));
    if (ACount <= 0)
        return Result;
    int R = G.DisplayToRealRow(ARow);
    std::size_t K = Hidden.LowerBound(R);
    while (static_cast<int>(Result.size()) < ACount) {
        while (K < Hidden.size() && Hidden.Idx(K) == R) {
            ++R;
            ++K;
        }
        Result.push_back(R++);
    }
    return Result;
}

void TGridRowSteps::InsertRowsCore(int ARow, int ACount, bool, bool Renumber)
{
    if (ACount <= 0 || ARow < 0)
        return;
    ARow = std::min(ARow, G.RowCount());
    const int LastWidth = G.ColWidths(G.ColCount() - 1);
    // New rows go before the real row now shown at ARow (after any hidden
    // rows above it); appended rows go after everything.
    const int RealAt = ARow < G.RowCount() ? G.DisplayToRealRow(ARow) : G.RowCount() + G.HiddenRowCount();
    // The hidden rows' renumbering has its memory before any row changes.
    const TAfterInsert Renumbered{RealAt, ACount};
    THiddenRowStore::TRenumberRoom Room;
    if (Renumber)
        Room = G.HiddenRows().PrepareRenumber(Renumbered);
    SplitMergesCrossingRows(ARow, 0);
    const int Old = G.RowCount();
    // The rows from ARow on move down by ACount and the new (empty) rows
    // the count brings at the end come in at ARow: the rows' cells move
    // whole, in one permutation that has its memory before it moves a row.
    std::vector<int> From;
    From.reserve(static_cast<std::size_t>(Old - ARow + ACount));
    for (int P = 0; P < ACount; ++P)
        From.push_back(Old + P);
    for (int R = ARow; R < Old; ++R)
        From.push_back(R);
    ChangeRowCount(Old + ACount);
    try {
        G.PermuteRowCells(ARow, From);
    } catch (...) {
        ChangeRowCount(Old);
        throw;
    }
    for (int R = G.RowCount() - 1; R >= ARow + ACount; --R)
        G.SetRowHeights(R, G.RowHeights(R - ACount));
    for (int R = ARow; R < ARow + ACount && R < G.RowCount(); ++R)
        G.SetRowHeights(R, G.DefaultRowHeight());
    G.SetColWidths(G.ColCount() - 1, LastWidth);
    if (Renumber) {
        Host.HiddenRowStore().Renumber(Room, Renumbered);
        if (G.MouseActions()->RowSelectPersistent)
            G.RowSelectFlags().InsertZeros(RealAt, ACount);
        else
            G.RowSelectFlags().InsertZeros(ARow, ACount);
    }
    if (G.ShowModified()->Enabled)
        G.ModifiedRowFlags().InsertZeros(ARow, ACount);
    if (!G.IsDestroying())
        G.CellsChanged(TRect{0, ARow, G.ColCount() - 1, ARow + ACount});
    RowsChanged();
}

void TGridRowSteps::SplitMergesCrossingRows(int ARow, int ACount)
{
    if (!G.PropertiesCreated)
        return;
    const int Cols = G.AllColCount();
    const int Last = ARow + std::max(ACount, 1) - 1;
    const int Start = ACount <= 0 ? ARow - 1 : ARow;
    for (int R = std::max(Start, 0); R <= Last && R < G.RowCount(); ++R)
        for (int C = 0; C < Cols; ++C) {
            if (!G.IsMergedCell(C, R))
                continue;
            const TPoint Base = G.BaseCell(C, R);
            const int Top = static_cast<int>(Base.y);
            const int Bottom = Top + static_cast<int>(G.MergedSpan(C, R).y);
            // An insertion at ARow (ACount 0) cuts every range that holds
            // rows on both sides of its border; a removal cuts every range
            // that reaches outside the removed rows.
            const bool Cut = ACount <= 0 ? (Top < ARow && Bottom >= ARow)
                                         : (Top < ARow || Bottom > Last);
            if (Cut)
                G.SplitCells(C, R);
        }
}

// A merge moves whole when its lines end up side by side and in order; one
// that the move puts apart is split first, so that no covered cell is left
// pointing at a base that is no longer beside it. Only merges with a line in
// From .. To can be cut: every other line stays where it is.
void TGridRowSteps::SplitMergesCutByMove(bool Columns, int From, int To)
{
    if (!G.PropertiesCreated || From == To)
        return;
    const int Lines = Columns ? G.AllColCount() : G.RowCount();
    const int Across = Columns ? G.RowCount() : G.AllColCount();
    for (int L = std::min(From, To); L <= std::max(From, To) && L < Lines; ++L)
        for (int A = 0; A < Across; ++A) {
            const int C = Columns ? L : A;
            const int R = Columns ? A : L;
            if (!G.IsMergedCell(C, R))
                continue;
            const TPoint Base = G.BaseCell(C, R);
            const TPoint Span = G.MergedSpan(C, R);
            const int First = static_cast<int>(Columns ? Base.x : Base.y);
            const int Count = static_cast<int>(Columns ? Span.x : Span.y);
            bool Cut = false;
            for (int K = First; K < First + Count && !Cut; ++K)
                Cut = TProStringGrid::MovedIndex(K + 1, From, To) != TProStringGrid::MovedIndex(K, From, To) + 1;
            if (Cut)
                G.SplitCells(C, R);
        }
}

void TGridRowSteps::ChangeRowCount(int Value)
{
    if (G.RowCount() == G.TStringGrid::FixedRows() && G.FixedRowAlways)
        G.RestoreSelection();
    // Growing brings empty rows; what the storage still held beyond the
    // count is dropped by the base, so the grid's own objects there are freed first.
    // Only stored cells can hold objects: the loop ends with the storage.
    if (Value > G.RowCount() && G.PropertiesCreated)
        for (int R = G.NextStoredRow(G.RowCount()); R < std::min(Value, G.StoredRowCount()); R = G.NextStoredRow(R + 1))
            for (int C = 0; C < std::min(G.AllColCount(), G.StoredColCount(R)); ++C)
                if (G.Objects(C, R))
                    G.FreeCellProperties(C, R);
    G.TBaseGrid::SetRowCount(Value);
    if (FWantedFixedRows < G.RowCount() && G.FixedRowAlways && G.TStringGrid::FixedRows() != FWantedFixedRows)
        G.TBaseGrid::SetFixedRows(FWantedFixedRows);
    FLargestRowCount = std::max(FLargestRowCount, Value);
    G.NormalRowCount = Value;
    G.RepaintFloatingFooter();
    G.UpdateScrollBarVisibility(false);
}

void TGridRowSteps::ShiftRowFlagsForRemoval(int ARow, int ACount, const std::vector<int>& RemovedReal)
{
    if (!G.MouseActions()->DisjunctRowSelect())
        return;
    if (G.MouseActions()->RowSelectPersistent) {
        for (auto It = RemovedReal.rbegin(); It != RemovedReal.rend(); ++It)
            G.RowSelectFlags().DeleteAt(*It, 1);
    } else {
        G.RowSelectFlags().DeleteAt(ARow, ACount);
    }
}

void TGridRowSteps::RestoreCurrentRowAfterRemoval(int OldRow, int OldTop)
{
    const int Normal = G.RowCount() - G.FixedFooters();
    if (OldRow < Normal) {
        if (OldRow != G.Row() && OldRow >= G.TStringGrid::FixedRows())
            G.SetRow(OldRow);
        G.SetTopRow(OldTop);
    } else if (Normal > G.TStringGrid::FixedRows()) {
        G.SetRow(Normal - 1);
    } else {
        G.HideSelection();
    }
    Host.ForgetSelectionHidden();
}

void TGridRowSteps::RowsChanged()
{
    // The saved row order names rows by their places before the change;
    // restoring by it afterwards would put rows in wrong places.
    if (G.RowOrder())
        G.RowOrder()->Clear();
    if (OnRowsChanged)
        OnRowsChanged(&G);
}

// ---------------------------------------------------------------------------
// Rows moving between the grid and the store of hidden rows

int TGridRowSteps::HiddenBelow(int RealRow) const { return static_cast<int>(G.HiddenRows().LowerBound(RealRow)); }

THiddenRowStore::TNewRows TGridRowSteps::NewHiddenRows(const std::vector<int>& Real, const std::vector<int>& Display,
                                                       std::vector<int>& Heights, std::vector<char>& Marks) const
{
    // Rows of the default height all look alike: no height is read.
    if (!G.RowHeightsAllDefault()) {
        Heights.reserve(Display.size());
        for (const int D : Display)
            Heights.push_back(G.RowHeights(D));
    }
    // A row's modified mark goes with it (the marks are kept by display
    // row, and move with their rows while the marks are shown).
    if (G.ShowModified()->Enabled) {
        Marks.reserve(Display.size());
        for (const int D : Display)
            Marks.push_back(G.ModifiedRowFlags().Get(D) == 1 ? 1 : 0);
    }
    return THiddenRowStore::TNewRows{Real, Heights.empty() ? nullptr : &Heights, G.DefaultRowHeight(),
                                     G.AllColCount(), Marks.empty() ? nullptr : &Marks};
}

bool TGridRowSteps::ShownRowsTakeMarks(std::size_t First, std::size_t Last) const
{
    if (!G.ShowModified()->Enabled)
        return false;
    if (G.ModifiedRowFlags().Count() > 0)
        return true;
    for (std::size_t K = First; K < Last; ++K)
        if (G.HiddenRows().Modified(K))
            return true;
    return false;
}

void TGridRowSteps::PutRow(THiddenRowStore& Store, std::size_t Pos, int DisplayRow, std::vector<int>& Written)
{
    // The row takes the stored cells as they are; it held nothing before.
    // Each cell with a text counts as written. Written has its room already.
    // Cells beyond the columns the row kept while hidden or beyond those
    // the grid has now are dropped.
    const int Height = Store.Height(Pos);
    const int Limit = std::min(Store.ColCount(Pos), G.AllColCount());
    TGridRowCells Cells = Store.TakeCells(Pos);
    if (!Cells.Empty() && Cells.Back().Col >= Limit)
        Cells.Erase(Cells.LowerBound(Limit), Cells.end());
    // A written cell reaches the cell editor only in the current cell's row
    // or its base cell's row, and is repainted only in a window: the rows
    // of a whole filter coming back are told apart once a row, not once a
    // cell, and without a window the cells are not even looked at.
    const bool EditorRow = DisplayRow == G.Row() || DisplayRow == G.BaseCell(G.Col(), G.Row()).y;
    Written.clear();
    if (EditorRow || G.HandleAllocated())
        for (const TGridCell& Cell : Cells)
            if (!Cell.Text().empty())
                Written.push_back(Cell.Col);
    try {
        G.PutRowCells(DisplayRow, std::move(Cells));
    } catch (...) {
        Store.PutCells(Pos, std::move(Cells));
        throw;
    }
    for (const int C : Written) {
        G.InvalidateCell(C, DisplayRow);
        if (EditorRow)
            Host.EditedCellWritten(C, DisplayRow);
    }
    G.SetRowHeights(DisplayRow, Height);
}

// ---------------------------------------------------------------------------
// The counts kept beside the grid's own

void TGridRowSteps::NoteRowCount(int Value) { FLargestRowCount = std::max(FLargestRowCount, Value); }

void TGridRowSteps::NoteColCount(int Value) { FLargestColCount = std::max(FLargestColCount, Value); }

void TGridRowSteps::RowsRemoved(int ACount) { FLargestRowCount = std::max(FLargestRowCount - ACount, G.RowCount()); }
