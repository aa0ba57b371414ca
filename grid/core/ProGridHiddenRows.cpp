// Hidden rows: the store of hidden rows (ascending by real row), the
// mappings between display rows and real rows, hiding and showing rows, and
// the parking of the selection while rows disappear. Columns have the same
// mappings; no operation hides a column.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"

namespace {
bool ItemBefore(const std::unique_ptr<TGridItem>& Item, int Row) { return Item->Idx < Row; }
} // namespace

// ---------------------------------------------------------------------------
// The cells of a hidden row

void THiddenCells::Clear()
{
    FCells.Clear();
    FCount = 0;
}

void THiddenCells::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

String THiddenCells::Strings(int Index) const
{
    Check(Index);
    const TGridCell* Cell = FCells.Find(Index);
    return Cell ? String(Cell->Text()) : String();
}

TObject* THiddenCells::Objects(int Index) const
{
    Check(Index);
    const TGridCell* Cell = FCells.Find(Index);
    return Cell ? Cell->Object : nullptr;
}

void THiddenCells::ForEachObject(void (*Visit)(TObject*)) const
{
    for (const TGridCell& Cell : FCells)
        if (Cell.Col < FCount && Cell.Object)
            Visit(Cell.Object);
}

void THiddenCells::Store(int Index, std::string_view Text, TObject* AObject)
{
    TGridCell* Cell = FCells.Find(Index);
    if (Text.empty() && AObject == nullptr) {
        if (Cell)
            FCells.Erase(Cell, Cell + 1);
        return;
    }
    if (Cell) {
        // SetText has the new text before the old one goes.
        Cell->SetText(Text);
        Cell->Object = AObject;
        return;
    }
    // The text is had before the row takes the cell: a failure leaves no
    // cell behind.
    TGridCell New(Index);
    New.SetText(Text);
    TGridCell& At = FCells.Write(Index);
    At = std::move(New);
    At.Object = AObject;
}

void THiddenCells::Put(int Index, const String& S)
{
    Check(Index);
    const TGridCell* Cell = FCells.Find(Index);
    Store(Index, S, Cell ? Cell->Object : nullptr);
}

void THiddenCells::PutObject(int Index, TObject* AObject)
{
    Check(Index);
    if (TGridCell* Cell = FCells.Find(Index)) {
        if (AObject == nullptr && Cell->Text().empty())
            FCells.Erase(Cell, Cell + 1);
        else
            Cell->Object = AObject;
        return;
    }
    if (AObject)
        Store(Index, std::string_view(), AObject);
}

void THiddenCells::DropCellsBeyondCount() noexcept
{
    if (!FCells.Empty() && FCells.Back().Col >= FCount)
        FCells.Erase(FCells.LowerBound(FCount), FCells.end());
}

int THiddenCells::AddObject(const String& S, TObject* AObject)
{
    // The cells a row kept beyond its columns are not part of the new one.
    DropCellsBeyondCount();
    // An empty column stores nothing.
    if (!S.empty() || AObject != nullptr)
        Store(FCount, S, AObject);
    return FCount++;
}

void THiddenCells::InsertObject(int Index, const String& S, TObject* AObject)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // The new cell and the room for it are had before any column shifts.
    const bool Keep = !S.empty() || AObject != nullptr;
    TGridCell New(Index);
    if (Keep) {
        New.SetText(S);
        FCells.Reserve(FCells.Size() + 1);
    }
    for (TGridCell* Cell = FCells.LowerBound(Index); Cell && Cell != FCells.end(); ++Cell)
        ++Cell->Col;
    if (Keep) {
        TGridCell& At = FCells.Write(Index);
        At = std::move(New);
        At.Object = AObject;
    }
    ++FCount;
}

void THiddenCells::Delete(int Index)
{
    Check(Index);
    if (TGridCell* Cell = FCells.Find(Index))
        FCells.Erase(Cell, Cell + 1);
    for (TGridCell* Cell = FCells.LowerBound(Index); Cell && Cell != FCells.end(); ++Cell)
        --Cell->Col;
    --FCount;
}

void THiddenCells::Move(int FromIndex, int ToIndex)
{
    Check(FromIndex);
    Check(ToIndex);
    if (FromIndex == ToIndex)
        return;
    const int Low = std::min(FromIndex, ToIndex);
    const int High = std::max(FromIndex, ToIndex);
    TGridCell* const First = FCells.LowerBound(Low);
    TGridCell* const Last = FCells.LowerBound(High + 1);
    for (TGridCell* Cell = First; Cell != Last; ++Cell)
        Cell->Col = Cell->Col == FromIndex ? ToIndex : Cell->Col + (FromIndex < ToIndex ? -1 : 1);
    std::sort(First, Last, [](const TGridCell& A, const TGridCell& B) { return A.Col < B.Col; });
}

namespace {
// The shared blocks of items: a count of the living items, then the items.
// An item knows its place in its block, which leads back to the count.
constexpr std::size_t ItemAlign = alignof(TGridItem);
constexpr std::size_t ItemSize = (sizeof(TGridItem) + ItemAlign - 1) / ItemAlign * ItemAlign;
constexpr std::size_t BlockHead = (sizeof(std::size_t) + ItemAlign - 1) / ItemAlign * ItemAlign;
constexpr std::size_t MaxBlock = std::size_t{1} << 20;
static_assert(MaxBlock / ItemSize <= UINT16_MAX, "an item's place in its block fits its slot");
} // namespace

void TGridItem::operator delete(TGridItem* P, std::destroying_delete_t) noexcept
{
    auto* const Shared = reinterpret_cast<std::size_t*>(reinterpret_cast<unsigned char*>(P) -
                                                        std::size_t{P->Items.FItemSlot} * ItemSize - BlockHead);
    P->~TGridItem();
    if (--*Shared == 0)
        ::operator delete(Shared);
}

std::unique_ptr<TGridItem> TGridItemBlocks::Make(int Idx, int Height, int Count)
{
    if (ItemSize > FLeft) {
        // A new block sized for the rows still to come, up to a mebibyte;
        // the block before stays with its items.
        const std::size_t Rows = std::max<std::size_t>(FRowsLeft, 1);
        const std::size_t Room = std::min(MaxBlock / ItemSize, Rows) * ItemSize;
        auto* Block = static_cast<unsigned char*>(::operator new(BlockHead + Room));
        FBlock = reinterpret_cast<std::size_t*>(Block);
        *FBlock = 0;
        FNext = Block + BlockHead;
        FLeft = Room;
    }
    std::unique_ptr<TGridItem> Item(new (FNext) TGridItem);
    Item->Items.FItemSlot =
        static_cast<std::uint16_t>((FNext - reinterpret_cast<unsigned char*>(FBlock) - BlockHead) / ItemSize);
    Item->Idx = Idx;
    Item->Height = Height;
    Item->Items.FCount = Count;
    ++*FBlock;
    FNext += ItemSize;
    FLeft -= ItemSize;
    if (FRowsLeft > 0)
        --FRowsLeft;
    return Item;
}

// ---------------------------------------------------------------------------
// Mappings

int TProStringGrid::HiddenBelow(int RealRow) const
{
    return static_cast<int>(std::lower_bound(FHiddenRows.begin(), FHiddenRows.end(), RealRow, ItemBefore)
                            - FHiddenRows.begin());
}

bool TProStringGrid::IsHiddenRow(int ARow) const { return GetHiddenRowData(ARow) != nullptr; }

int TProStringGrid::DisplayToRealRow(int ARow) const
{
    int R = ARow;
    for (const auto& Item : FHiddenRows) {
        if (Item->Idx > R)
            break;
        ++R;
    }
    return R;
}

int TProStringGrid::RealToDisplayRow(int ARow) const { return ARow - HiddenBelow(ARow); }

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

std::unique_ptr<TGridItem> TProStringGrid::MakeHiddenItem(TGridItemBlocks& Blocks, int DisplayRow, int RealRow) const
{
    const int Height = RowHeightsAllDefault() ? DefaultRowHeight() : RowHeights(DisplayRow);
    std::unique_ptr<TGridItem> Item = Blocks.Make(RealRow, Height, AllColCount());
    // The row's modified mark goes with it (the marks are kept by display
    // row, and move with their rows while the marks are shown).
    Item->SetModified(FShowModified->Enabled && FModifiedRowFlags.Get(DisplayRow) == 1);
    return Item;
}

void TProStringGrid::KeepHiddenCells(TGridItem& Item, TGridRowCells&& Cells) noexcept
{
    // Cells beyond the columns the grid has are not part of the row: no
    // read of the hidden row sees them, and they go when the row is shown
    // again or a column is added to it. The block is not even looked at.
    Item.Items.FCells = std::move(Cells);
}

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

bool TProStringGrid::ShownRowsTakeMarks(std::size_t First, std::size_t Last) const
{
    if (!FShowModified->Enabled)
        return false;
    if (FModifiedRowFlags.Count() > 0)
        return true;
    for (std::size_t K = First; K < Last; ++K)
        if (FHiddenRows[K]->Modified())
            return true;
    return false;
}

void TProStringGrid::PutRow(TGridItem& Item, int DisplayRow, std::vector<int>& Written)
{
    // The row takes the item's cells as they are (those beyond the columns
    // the grid has now are dropped); it held nothing before. Each cell with
    // a text counts as written. Written has its room already.
    // Cells beyond the columns the row kept while hidden or beyond those
    // the grid has now are dropped.
    TGridRowCells& Cells = Item.Items.FCells;
    const int Limit = std::min(Item.Items.FCount, AllColCount());
    if (!Cells.Empty() && Cells.Back().Col >= Limit)
        Cells.Erase(Cells.LowerBound(Limit), Cells.end());
    // A written cell reaches the cell editor only in the current cell's row
    // or its base cell's row, and is repainted only in a window: the rows
    // of a whole filter coming back are told apart once a row, not once a
    // cell, and without a window the cells are not even looked at.
    const bool EditorRow = DisplayRow == Row() || DisplayRow == BaseCell(Col(), Row()).y;
    Written.clear();
    if (EditorRow || HandleAllocated())
        for (const TGridCell& Cell : Cells)
            if (!Cell.Text().empty())
                Written.push_back(Cell.Col);
    PutRowCells(DisplayRow, std::move(Cells));
    for (const int C : Written) {
        InvalidateCell(C, DisplayRow);
        if (EditorRow)
            EditedCellWritten(C, DisplayRow);
    }
    SetRowHeights(DisplayRow, Item.Height);
}

void TProStringGrid::InsertHiddenItem(std::unique_ptr<TGridItem> Item)
{
    auto Pos = std::lower_bound(FHiddenRows.begin(), FHiddenRows.end(), Item->Idx, ItemBefore);
    FHiddenRows.insert(Pos, std::move(Item));
}

// ---------------------------------------------------------------------------
// Hiding and showing

void TProStringGrid::HideRows(int First, int Last)
{
    if (Last < First)
        return;
    const int Total = RowCount() + HiddenRowCount();
    std::vector<int> ToHide;
    for (int R = std::max(First, 0); R <= Last && R < Total; ++R)
        if (!IsHiddenRow(R))
            ToHide.push_back(R);
    if (ToHide.empty())
        return;
    // The shown rows of First..Last are consecutive display rows from A.
    const int A = First - HiddenBelow(First);
    // Merges reaching outside the rows are split while the rows still hold
    // their cells (the split reads them).
    SplitMergesCrossingRows(A, static_cast<int>(ToHide.size()));
    // The items (each with a copy of its row's cells) and the room to
    // store them are had before any row changes: running out of memory
    // here leaves every row where it was. The rows' own cells go with them.
    std::vector<std::unique_ptr<TGridItem>> Items;
    Items.reserve(ToHide.size());
    TGridItemBlocks Blocks(ToHide.size());
    for (std::size_t I = 0; I < ToHide.size(); ++I) {
        const int Display = A + static_cast<int>(I);
        Items.push_back(MakeHiddenItem(Blocks, Display, ToHide[I]));
        if (const TGridRowCells* Cells = RowCellsOf(Display))
            Items.back()->Items.FCells = CopyCells(*Cells, AllColCount());
    }
    FHiddenRows.reserve(FHiddenRows.size() + ToHide.size());
    for (std::size_t I = 0; I < ToHide.size(); ++I)
        InsertHiddenItem(std::move(Items[I]));
    // The cell objects now live in the items: the rows go without freeing
    // them. When the rows cannot go, the items go again and the rows keep
    // their cells.
    try {
        RemoveRowRange(A, static_cast<int>(ToHide.size()), false);
    } catch (...) {
        for (const int R : ToHide)
            FHiddenRows.erase(std::lower_bound(FHiddenRows.begin(), FHiddenRows.end(), R, ItemBefore));
        throw;
    }
    // The marks of the rows below move up with them.
    if (FShowModified->Enabled)
        FModifiedRowFlags.DeleteAt(A, static_cast<int>(ToHide.size()));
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
        SplitMergesCrossingRows(Display.front(), RowCount() - Display.front());
        // Every allocation comes first, while the rows still hold their
        // cells: the items, the store's room for them, and the chunks the
        // shown rows move into. Running out of memory on the way leaves the
        // rows as they were.
        std::vector<std::unique_ptr<TGridItem>> NewItems;
        NewItems.reserve(Real.size());
        TGridItemBlocks Blocks(Real.size());
        for (std::size_t I = 0; I < Real.size(); ++I)
            NewItems.push_back(MakeHiddenItem(Blocks, Display[I], Real[I]));
        // With no row hidden before, the new items are the store as they
        // stand; else the two lists are merged into room had here.
        std::vector<std::unique_ptr<TGridItem>> Merged;
        if (!FHiddenRows.empty())
            Merged.reserve(FHiddenRows.size() + NewItems.size());
        std::vector<TGridRowCells> Taken(Real.size());
        // The hidden rows' cells go into their items, each row's block as
        // it is, and every other row moves up to close the gaps.
        TakeRowCellsOut(Display, RowCount(), Taken.data());
        for (std::size_t I = 0; I < Real.size(); ++I)
            KeepHiddenCells(*NewItems[I], std::move(Taken[I]));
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
        if (FHiddenRows.empty()) {
            FHiddenRows = std::move(NewItems);
        } else {
            std::merge(std::make_move_iterator(FHiddenRows.begin()), std::make_move_iterator(FHiddenRows.end()),
                       std::make_move_iterator(NewItems.begin()), std::make_move_iterator(NewItems.end()),
                       std::back_inserter(Merged), [](const std::unique_ptr<TGridItem>& A,
                                                      const std::unique_ptr<TGridItem>& B) { return A->Idx < B->Idx; });
            FHiddenRows = std::move(Merged);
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
    ChangeRowCount(std::max(RowCount() - static_cast<int>(Real.size()), 1));
    if (OldRow >= RowCount())
        SetRow(RowCount() - 1);
    EndUpdate();
    RowsChanged();
}

void TProStringGrid::UnHideRows(int First, int Last)
{
    if (!IsHiddenRow(First) || Last < First)
        return;
    auto Begin = std::lower_bound(FHiddenRows.begin(), FHiddenRows.end(), First, ItemBefore);
    auto End = std::lower_bound(FHiddenRows.begin(), FHiddenRows.end(), Last + 1, ItemBefore);
    if (Begin == End)
        return;
    std::vector<int> Written;
    Written.reserve(static_cast<std::size_t>(std::max(AllColCount(), 0)));
    // Where each row comes back, and room for the modified marks of the
    // rows shown back, are had first as well.
    std::vector<int> At(static_cast<std::size_t>(End - Begin));
    const bool Marks = ShownRowsTakeMarks(static_cast<std::size_t>(Begin - FHiddenRows.begin()),
                                          static_cast<std::size_t>(End - FHiddenRows.begin()));
    if (Marks)
        FModifiedRowFlags.ReserveTotal(FModifiedRowFlags.SizeAfterInsert(static_cast<int>(End - Begin), RowCount()));
    std::vector<std::unique_ptr<TGridItem>> Items(std::make_move_iterator(Begin), std::make_move_iterator(End));
    FHiddenRows.erase(Begin, End);

    BeginUpdate();
    // Every row ends at its own real position less the rows still hidden
    // above it. The runs of consecutive hidden rows come back in one pass
    // from the bottom: the shown rows below each run move down by the rows
    // put back above them, each once, as the filter's show-all does.
    const int N = static_cast<int>(Items.size());
    for (std::size_t K = 0; K < Items.size(); ++K)
        At[K] = Items[K]->Idx - HiddenBelow(Items[K]->Idx);
    // A merge across the place a run comes back to is split, as inserting
    // rows there splits it; the place counted among the rows shown now.
    for (std::size_t K = 0; K < Items.size(); ++K)
        if (K == 0 || Items[K]->Idx != Items[K - 1]->Idx + 1)
            SplitMergesCrossingRows(At[K] - static_cast<int>(K), 0);
    const int LastWidth = ColWidths(ColCount() - 1);
    const int Old = RowCount();
    ChangeRowCount(Old + N);
    int S = Old - 1;
    int T = Old + N - 1;
    for (int K = N - 1; K >= 0; --T) {
        if (At[static_cast<std::size_t>(K)] == T) {
            ReleaseRowCells(T);
            PutRow(*Items[static_cast<std::size_t>(K)], T, Written);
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
            [&](int K) { return Items[static_cast<std::size_t>(K)]->Modified() ? 1 : 0; }, Old);
    if (!IsDestroying())
        CellsChanged(TRect{0, At.front(), ColCount() - 1, RowCount() - 1});
    EndUpdate();
    RowsChanged();
}

void TProStringGrid::UnHideRowsAll()
{
    const int N = HiddenRowCount();
    if (N == 0)
        return;
    // The rows' places and marks, and room for the marks, are had before
    // any row moves (the items go as their rows come back). Every row comes
    // back at its own real index.
    std::vector<int> MarkAt;
    std::vector<char> Mark;
    const int Old = RowCount();
    if (ShownRowsTakeMarks(0, FHiddenRows.size())) {
        MarkAt.reserve(static_cast<std::size_t>(N));
        Mark.reserve(static_cast<std::size_t>(N));
        for (const auto& Hidden : FHiddenRows) {
            MarkAt.push_back(Hidden->Idx);
            Mark.push_back(Hidden->Modified() ? 1 : 0);
        }
        FModifiedRowFlags.ReserveTotal(FModifiedRowFlags.SizeAfterInsert(N, Old));
    }
    BeginUpdate();
    int S = RowCount() - 1;
    int T = RowCount() + N - 1;
    ChangeRowCount(RowCount() + N);
    int Item = N - 1;
    constexpr int Ahead = 8;
    std::vector<int> Written;
    try {
        Written.reserve(static_cast<std::size_t>(std::max(AllColCount(), 0)));
        while (T >= 0 && (Item >= 0 || S < T)) {
            // A target holds a new empty row or a row already moved down:
            // the rows change places instead of being copied, and a spent
            // row is let go before a hidden row is put in its place.
            if (Item >= 0 && FHiddenRows[static_cast<std::size_t>(Item)]->Idx == T) {
                // The row's block goes back from its item, and the item goes
                // once its row is back: a row that cannot come back stays
                // hidden with its cells.
                std::unique_ptr<TGridItem>& Back = FHiddenRows[static_cast<std::size_t>(Item)];
                // The blocks of the rows to come next are fetched ahead.
                if (Item >= Ahead)
                    __builtin_prefetch(FHiddenRows[static_cast<std::size_t>(Item - Ahead)]->Items.FCells.Data());
                // The target is a new row or one whose cells moved down
                // already: it holds none unless a show failed half way.
                if (RowCellsOf(T))
                    ReleaseRowCells(T);
                PutRow(*Back, T, Written);
                Back.reset();
                --Item;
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
        FHiddenRows.erase(std::remove(FHiddenRows.begin(), FHiddenRows.end(), nullptr), FHiddenRows.end());
        EndUpdate();
        throw;
    }
    // The store's room goes with its items: a million rows shown again
    // would otherwise keep 8 bytes each.
    std::vector<std::unique_ptr<TGridItem>>().swap(FHiddenRows);
    if (!MarkAt.empty())
        FModifiedRowFlags.InsertEach(
            N, [&](int K) { return MarkAt[static_cast<std::size_t>(K)]; },
            [&](int K) { return static_cast<int>(Mark[static_cast<std::size_t>(K)]); }, Old);
    EndUpdate();
    RowsChanged();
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
