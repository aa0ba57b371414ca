// Hidden rows: the grid's side of the store of hidden rows (ascending by
// real row; the store itself is HiddenRowStore.cpp), the mappings between
// display rows and real rows, hiding and showing rows, and the parking of
// the selection while rows disappear (the row steps part reads rows for the
// store and puts them back: GridRowSteps.cpp). Columns have the same
// mappings; no operation hides a column.

#include <algorithm>
#include <functional>
#include <limits>

#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"

// ---------------------------------------------------------------------------
// Mappings

bool TProStringGrid::IsHiddenRow(int ARow) const { return FHiddenRows.Find(ARow) < FHiddenRows.size(); }

int TProStringGrid::DisplayToRealRow(int ARow) const { return FHiddenRows.DisplayToReal(ARow); }

int TProStringGrid::RealToDisplayRow(int ARow) const { return ARow - FRowSteps->HiddenBelow(ARow); }

bool TProStringGrid::IsHiddenColumn(int ACol) const
{
    if (ACol < 0 || ACol >= 512)
        return false;
    return !FColumnVisible[ACol];
}

int TProStringGrid::DisplayToRealCol(int ACol) const
{
    if (ACol >= 512 || FHiddenColCount == 0)
        return ACol;
    int Shown = -1;
    for (int C = 0; C < 512; ++C) {
        if (FColumnVisible[C])
            ++Shown;
        if (Shown == ACol)
            return C;
    }
    return ACol;
}

int TProStringGrid::RealToDisplayCol(int ACol) const
{
    if (ACol >= 512 || FHiddenColCount == 0)
        return ACol;
    int D = ACol;
    for (int C = 0; C < ACol; ++C)
        if (!FColumnVisible[C])
            --D;
    return D;
}

bool TProStringGrid::IsIgnoredColumn(int ACol) const { return FIgnoredColumns->HasValue(ACol); }

// ---------------------------------------------------------------------------
// Row data moving between the grid and the store

namespace {
// A copy of the cells of Cells below column Limit.
TGridRowCells CopyCells(const TGridRowCells& Cells, int Limit)
{
    TGridRowCells Copy;
    const TGridCell* End = Cells.LowerBound(Limit);
    if (End == Cells.begin())
        return Copy;
    Copy.Reserve(static_cast<std::size_t>(End - Cells.begin()));
    for (const TGridCell* Cell = Cells.begin(); Cell != End; ++Cell) {
        TGridCell& To = Copy.Write(Cell->Col);
        To.SetText(Cell->Text());
        To.Object = Cell->Object;
    }
    return Copy;
}
} // namespace

// ---------------------------------------------------------------------------
// Hiding and showing

void TProStringGrid::HideRows(int First, int Last)
{
    if (Last < First)
        return;
    // Rows before the first are none: the range starts at row 0.
    First = std::max(First, 0);
    const int Total = RowCount() + HiddenRowCount();
    std::vector<int> ToHide;
    for (int R = First; R <= Last && R < Total; ++R)
        if (!IsHiddenRow(R))
            ToHide.push_back(R);
    if (ToHide.empty())
        return;
    // The shown rows of First..Last are consecutive display rows from A.
    const int A = First - FRowSteps->HiddenBelow(First);
    // Merges reaching outside the rows are split while the rows still hold
    // their cells (the split reads them).
    FRowSteps->SplitMergesCrossingRows(A, static_cast<int>(ToHide.size()));
    // The rows' copies of their cells and the room to store them are had
    // before any row changes: running out of memory here leaves every row
    // where it was. The rows' own cells go with them.
    const int N = static_cast<int>(ToHide.size());
    std::vector<int> Display(ToHide.size());
    for (int I = 0; I < N; ++I)
        Display[static_cast<std::size_t>(I)] = A + I;
    std::vector<int> Heights;
    std::vector<char> Marks;
    const THiddenRowStore::TNewRows New = FRowSteps->NewHiddenRows(ToHide, Display, Heights, Marks);
    std::vector<TGridRowCells> Copies(ToHide.size());
    for (int I = 0; I < N; ++I)
        if (const TGridRowCells* Cells = RowCellsOf(A + I))
            Copies[static_cast<std::size_t>(I)] = CopyCells(*Cells, AllColCount());
    FHiddenRows.Merge(New, Copies.data(), FHiddenRows.Prepare(New));
    // The cell objects now live in the store: the rows go without freeing
    // them. When the rows cannot go, they leave the store again and keep
    // their cells.
    try {
        RemoveRowRange(A, N, nullptr);
    } catch (...) {
        for (const int R : ToHide) {
            const std::size_t Pos = FHiddenRows.Find(R);
            FHiddenRows.Erase(Pos, Pos + 1);
        }
        throw;
    }
    // The marks of the rows below move up with them.
    if (FShowModified->Enabled)
        FModifiedRowFlags.DeleteAt(A, N);
}

void TProStringGrid::HideRowList(const std::vector<int>& Rows)
{
    // The listed rows are real rows; those already hidden or beyond the grid
    // are left out.
    // A filter lists its rows in order already, each once.
    const bool Ascending = std::adjacent_find(Rows.begin(), Rows.end(), std::greater_equal<int>()) == Rows.end();
    std::vector<int> Sorted;
    if (!Ascending) {
        Sorted = Rows;
        std::sort(Sorted.begin(), Sorted.end());
        Sorted.erase(std::unique(Sorted.begin(), Sorted.end()), Sorted.end());
    }
    const std::vector<int>& List = Ascending ? Rows : Sorted;
    const int Total = RowCount() + HiddenRowCount();
    std::vector<int> Real;
    std::vector<int> ShownAt;
    // With no row hidden yet, real rows are display rows.
    const std::vector<int>& Display = FHiddenRows.empty() ? Real : ShownAt;
    if (FHiddenRows.empty()) {
        const auto Begin = std::lower_bound(List.begin(), List.end(), 0);
        Real.assign(Begin, std::lower_bound(Begin, List.end(), Total));
    } else {
        for (int R : List) {
            if (R < 0 || R >= Total || IsHiddenRow(R))
                continue;
            Real.push_back(R);
            ShownAt.push_back(RealToDisplayRow(R));
        }
    }
    if (Real.empty())
        return;

    BeginUpdate();
    try {
        FRowSteps->SplitMergesCrossingRows(Display.front(), RowCount() - Display.front());
        // Every allocation comes first, while the rows still hold their
        // cells: the store's room for the rows and the chunks the shown rows
        // move into. Running out of memory on the way leaves the rows as
        // they were.
        std::vector<int> Heights;
        std::vector<char> Marks;
        const THiddenRowStore::TNewRows New = FRowSteps->NewHiddenRows(Real, Display, Heights, Marks);
        THiddenRowStore::TRoom Room = FHiddenRows.Prepare(New);
        std::vector<TGridRowCells> Taken(Real.size());
        // The hidden rows' cells go into the store, each row's block as it
        // is, and every other row moves up to close the gaps.
        TakeRowCellsOut(Display, RowCount(), Taken.data());
        FHiddenRows.Merge(New, Taken.data(), std::move(Room));
        // The heights move up with their rows (rows of the default height
        // all look alike: nothing then moves).
        int W = Display.front();
        std::size_t Next = 0;
        for (int R = Display.front(); R < RowCount() && !RowHeightsAllDefault(); ++R) {
            if (Next < Display.size() && Display[Next] == R) {
                ++Next;
                continue;
            }
            if (R != W)
                SetRowHeights(W, RowHeights(R));
            ++W;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }

    // Row flags addressed by display row lose the hidden rows' entries.
    if (!FRowSelectFlags.Items().empty() && !FMouseActions->RowSelectPersistent) {
        for (auto It = Display.rbegin(); It != Display.rend(); ++It)
            FRowSelectFlags.DeleteAt(*It, 1);
    }
    if (FShowModified->Enabled)
        FModifiedRowFlags.DeleteEach(Display);
    const int OldRow = Row();
    FRowSteps->ChangeRowCount(std::max(RowCount() - static_cast<int>(Real.size()), 1));
    if (OldRow >= RowCount())
        SetRow(RowCount() - 1);
    EndUpdate();
    FRowSteps->RowsChanged();
}

void TProStringGrid::UnHideRows(int First, int Last)
{
    if (!IsHiddenRow(First) || Last < First)
        return;
    const std::size_t Begin = FHiddenRows.LowerBound(First);
    // Past the rows' last index (Last may be the largest int).
    const std::size_t End = Last < std::numeric_limits<int>::max() ? FHiddenRows.LowerBound(Last + 1) : FHiddenRows.size();
    if (Begin == End)
        return;
    std::vector<int> Written;
    Written.reserve(static_cast<std::size_t>(std::max(AllColCount(), 0)));
    // Where each row comes back, and room for the modified marks of the
    // rows shown back, are had first as well.
    std::vector<int> At(End - Begin);
    const bool Marks = FRowSteps->ShownRowsTakeMarks(Begin, End);
    if (Marks)
        FModifiedRowFlags.ReserveTotal(FModifiedRowFlags.SizeAfterInsert(static_cast<int>(End - Begin), RowCount()));
    THiddenRowStore Items = FHiddenRows.Split(Begin, End);

    BeginUpdate();
    // Every row ends at its own real position less the rows still hidden
    // above it. The runs of consecutive hidden rows come back in one pass
    // from the bottom: the shown rows below each run move down by the rows
    // put back above them, each once, as the filter's show-all does.
    const int N = static_cast<int>(Items.size());
    for (std::size_t K = 0; K < Items.size(); ++K)
        At[K] = Items.Idx(K) - FRowSteps->HiddenBelow(Items.Idx(K));
    // A merge across the place a run comes back to is split, as inserting
    // rows there splits it; the place counted among the rows shown now.
    for (std::size_t K = 0; K < Items.size(); ++K)
        if (K == 0 || Items.Idx(K) != Items.Idx(K - 1) + 1)
            FRowSteps->SplitMergesCrossingRows(At[K] - static_cast<int>(K), 0);
    const int LastWidth = ColWidths(ColCount() - 1);
    const int Old = RowCount();
    FRowSteps->ChangeRowCount(Old + N);
    int S = Old - 1;
    int T = Old + N - 1;
    for (int K = N - 1; K >= 0; --T) {
        if (At[static_cast<std::size_t>(K)] == T) {
            ReleaseRowCells(T);
            FRowSteps->PutRow(Items, static_cast<std::size_t>(K), T, Written);
            --K;
        } else {
            ExchangeRowCells(S, T);
            if (!RowHeightsAllDefault())
                SetRowHeights(T, RowHeights(S));
            --S;
        }
    }
    SetColWidths(ColCount() - 1, LastWidth);
    // Each row's mark comes back at its place; the marks of the rows below
    // move down with them.
    if (Marks)
        FModifiedRowFlags.InsertEach(
            N, [&](int K) { return At[static_cast<std::size_t>(K)]; },
            [&](int K) { return Items.Modified(static_cast<std::size_t>(K)) ? 1 : 0; }, Old);
    if (!IsDestroying())
        CellsChanged(TRect{0, At.front(), ColCount() - 1, RowCount() - 1});
    EndUpdate();
    FRowSteps->RowsChanged();
}

void TProStringGrid::UnHideRowsAll()
{
    const int N = HiddenRowCount();
    if (N == 0)
        return;
    // The rows' places and marks, and room for the marks, are had before
    // any row moves (the store's rows go as they come back). Every row
    // comes back at its own real index.
    std::vector<int> MarkAt;
    std::vector<char> Mark;
    const int Old = RowCount();
    if (FRowSteps->ShownRowsTakeMarks(0, FHiddenRows.size())) {
        MarkAt.reserve(static_cast<std::size_t>(N));
        Mark.reserve(static_cast<std::size_t>(N));
        for (std::size_t K = 0; K < FHiddenRows.size(); ++K) {
            MarkAt.push_back(FHiddenRows.Idx(K));
            Mark.push_back(FHiddenRows.Modified(K) ? 1 : 0);
        }
        FModifiedRowFlags.ReserveTotal(FModifiedRowFlags.SizeAfterInsert(N, Old));
    }
    BeginUpdate();
    int S = RowCount() - 1;
    int T = RowCount() + N - 1;
    FRowSteps->ChangeRowCount(RowCount() + N);
    int Item = N - 1;
    // The real row the next hidden row comes back at (-1: none is left).
    int Next = FHiddenRows.Idx(static_cast<std::size_t>(Item));
    constexpr int Ahead = 8;
    std::vector<int> Written;
    try {
        Written.reserve(static_cast<std::size_t>(std::max(AllColCount(), 0)));
        while (T >= 0 && (Item >= 0 || S < T)) {
            // A target holds a new empty row or a row already moved down:
            // the rows change places instead of being copied, and a spent
            // row is let go before a hidden row is put in its place.
            if (Next == T) {
                // The row's block goes back from the store, and the row
                // leaves the store once it is back: a row that cannot come
                // back stays hidden with its cells.
                // The blocks of the rows to come next are fetched ahead.
                if (Item >= Ahead)
                    __builtin_prefetch(FHiddenRows.CellData(static_cast<std::size_t>(Item - Ahead)));
                // The target is a new row or one whose cells moved down
                // already: it holds none unless a show failed half way.
                if (RowCellsOf(T))
                    ReleaseRowCells(T);
                FRowSteps->PutRow(FHiddenRows, static_cast<std::size_t>(Item), T, Written);
                --Item;
                Next = Item >= 0 ? FHiddenRows.Idx(static_cast<std::size_t>(Item)) : -1;
            } else if (S < T && S >= 0) {
                ExchangeRowCells(S, T);
                if (!RowHeightsAllDefault())
                    SetRowHeights(T, RowHeights(S));
                --S;
            } else {
                break;
            }
            --T;
        }
    } catch (...) {
        // The rows shown already leave the store (their cells are in the
        // grid).
        FHiddenRows.Erase(static_cast<std::size_t>(Item + 1), static_cast<std::size_t>(N));
        EndUpdate();
        throw;
    }
    // The store's room goes with its rows: a million rows shown again
    // would otherwise keep 8 bytes each.
    FHiddenRows.Clear();
    if (!MarkAt.empty())
        FModifiedRowFlags.InsertEach(
            N, [&](int K) { return MarkAt[static_cast<std::size_t>(K)]; },
            [&](int K) { return static_cast<int>(Mark[static_cast<std::size_t>(K)]); }, Old);
    EndUpdate();
    FRowSteps->RowsChanged();
}

// ---------------------------------------------------------------------------
// Selection parking

void TProStringGrid::HideSelection()
{
    FSavedSelection = Selection();
    SetSelection(TGridRect{ColCount(), RowCount(), ColCount(), RowCount()});
    FSelectionHidden = true;
}

void TProStringGrid::RestoreSelection()
{
    FSelectionHidden = false;
    if (FSavedSelection.Top < RowCount() && FSavedSelection.Left < ColCount()) {
        SetSelection(FSavedSelection);
        return;
    }
    const int Top = FixedRowAlways && RowCount() == TStringGrid::FixedRows() ? 0 : TStringGrid::FixedRows();
    const int Left = FixedColAlways && ColCount() == TStringGrid::FixedCols() ? 0 : TStringGrid::FixedCols();
    SetSelection(TGridRect{Left, Top, Left, Top});
}
