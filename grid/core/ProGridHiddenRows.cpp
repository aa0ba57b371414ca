// Hidden rows: the store of hidden rows (ascending by real row), the
// mappings between display rows and real rows, hiding and showing rows, and
// the parking of the selection while rows disappear. Columns have the same
// mappings; no operation hides a column.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"

namespace {
bool ItemBefore(const std::unique_ptr<TGridItem>& Item, int Row) { return Item->Idx < Row; }
} // namespace

// ---------------------------------------------------------------------------
// The cells of a hidden row
//
// The block: the number of stored cells, then for each cell in column order
// its column, its text's length shifted left by one with the low bit set
// when an object follows, the object pointer (8 bytes, only then) and the
// text's bytes. Numbers are written 7 bits a byte, low bits first, the high
// bit marking that another byte follows: a column below 128 and a text
// below 64 bytes take one byte each.

namespace {
std::size_t VarSize(std::uint64_t V)
{
    std::size_t N = 1;
    while (V >= 0x80) {
        V >>= 7;
        ++N;
    }
    return N;
}

unsigned char* PutVar(unsigned char* P, std::uint64_t V)
{
    while (V >= 0x80) {
        *P++ = static_cast<unsigned char>(V | 0x80);
        V >>= 7;
    }
    *P++ = static_cast<unsigned char>(V);
    return P;
}

const unsigned char* GetVar(const unsigned char* P, std::uint64_t& V)
{
    V = 0;
    for (unsigned Shift = 0;; Shift += 7) {
        const unsigned char B = *P++;
        V |= static_cast<std::uint64_t>(B & 0x7F) << Shift;
        if ((B & 0x80) == 0)
            return P;
    }
}
} // namespace

struct THiddenCells::TPackedCell {
    int Col = 0;
    std::string_view Text;
    TObject* Object = nullptr;
};

namespace {
// Reads the cell at P into Cell and returns where the next one starts.
template <class TCell>
const unsigned char* ReadPacked(const unsigned char* P, TCell& Cell)
{
    std::uint64_t V = 0;
    P = GetVar(P, V);
    Cell.Col = static_cast<int>(V);
    P = GetVar(P, V);
    Cell.Object = nullptr;
    if (V & 1) {
        std::memcpy(&Cell.Object, P, sizeof(Cell.Object));
        P += sizeof(Cell.Object);
    }
    const std::size_t Length = static_cast<std::size_t>(V >> 1);
    Cell.Text = std::string_view(reinterpret_cast<const char*>(P), Length);
    return P + Length;
}
} // namespace

THiddenCells::THiddenCells(const TGridRowCells& Cells, int Count) : FCount(Count) { Pack(Cells); }

THiddenCells::THiddenCells(THiddenCells&& Other) noexcept : FPacked(Other.FPacked), FCount(Other.FCount)
{
    Other.FPacked = nullptr;
    Other.FCount = 0;
}

THiddenCells& THiddenCells::operator=(THiddenCells&& Other) noexcept
{
    if (this != &Other) {
        Free();
        FPacked = Other.FPacked;
        FCount = Other.FCount;
        Other.FPacked = nullptr;
        Other.FCount = 0;
    }
    return *this;
}

void THiddenCells::Free()
{
    ::operator delete(FPacked);
    FPacked = nullptr;
}

void THiddenCells::Pack(const TGridRowCells& Cells)
{
    // The whole size first, so that the block is allocated once and exactly.
    std::size_t Bytes = VarSize(Cells.Size());
    for (const TGridCell& Cell : Cells) {
        const std::uint64_t Length = Cell.Text().size();
        Bytes += VarSize(static_cast<std::uint32_t>(Cell.Col)) + VarSize(Length << 1) + Length;
        if (Cell.Object)
            Bytes += sizeof(TObject*);
    }
    unsigned char* Block = nullptr;
    if (!Cells.Empty()) {
        Block = static_cast<unsigned char*>(::operator new(Bytes));
        unsigned char* P = PutVar(Block, Cells.Size());
        for (const TGridCell& Cell : Cells) {
            const std::string_view Text = Cell.Text();
            P = PutVar(P, static_cast<std::uint32_t>(Cell.Col));
            P = PutVar(P, (static_cast<std::uint64_t>(Text.size()) << 1) | (Cell.Object ? 1 : 0));
            if (Cell.Object) {
                std::memcpy(P, &Cell.Object, sizeof(Cell.Object));
                P += sizeof(Cell.Object);
            }
            if (!Text.empty())
                std::memcpy(P, Text.data(), Text.size());
            P += Text.size();
        }
    }
    Free();
    FPacked = Block;
}

TGridRowCells THiddenCells::Unpack() const
{
    TGridRowCells Cells;
    if (!FPacked)
        return Cells;
    std::uint64_t N = 0;
    const unsigned char* P = GetVar(FPacked, N);
    Cells.Reserve(static_cast<std::size_t>(N));
    for (std::uint64_t I = 0; I < N; ++I) {
        TPackedCell Packed;
        P = ReadPacked(P, Packed);
        TGridCell& Cell = Cells.Write(Packed.Col);
        Cell.SetText(Packed.Text);
        Cell.Object = Packed.Object;
    }
    return Cells;
}

bool THiddenCells::FindPacked(int Index, TPackedCell& Cell) const
{
    if (!FPacked)
        return false;
    std::uint64_t N = 0;
    const unsigned char* P = GetVar(FPacked, N);
    for (std::uint64_t I = 0; I < N; ++I) {
        P = ReadPacked(P, Cell);
        if (Cell.Col >= Index)
            return Cell.Col == Index;
    }
    return false;
}

void THiddenCells::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

String THiddenCells::Strings(int Index) const
{
    Check(Index);
    TPackedCell Cell;
    return FindPacked(Index, Cell) ? String(Cell.Text) : String();
}

TObject* THiddenCells::Objects(int Index) const
{
    Check(Index);
    TPackedCell Cell;
    return FindPacked(Index, Cell) ? Cell.Object : nullptr;
}

void THiddenCells::ForEachObject(void (*Visit)(TObject*)) const
{
    if (!FPacked)
        return;
    std::uint64_t N = 0;
    const unsigned char* P = GetVar(FPacked, N);
    TPackedCell Cell;
    for (std::uint64_t I = 0; I < N; ++I) {
        P = ReadPacked(P, Cell);
        if (Cell.Col < FCount && Cell.Object)
            Visit(Cell.Object);
    }
}

void THiddenCells::Store(TGridRowCells& Cells, int Index, std::string_view Text, TObject* AObject)
{
    if (Text.empty() && AObject == nullptr) {
        if (TGridCell* Cell = Cells.Find(Index))
            Cells.Erase(Cell, Cell + 1);
        return;
    }
    TGridCell& Cell = Cells.Write(Index);
    Cell.SetText(Text);
    Cell.Object = AObject;
}

void THiddenCells::Put(int Index, const String& S)
{
    Check(Index);
    TGridRowCells Cells = Unpack();
    const TGridCell* Cell = Cells.Find(Index);
    Store(Cells, Index, S, Cell ? Cell->Object : nullptr);
    Pack(Cells);
}

void THiddenCells::PutObject(int Index, TObject* AObject)
{
    Check(Index);
    TGridRowCells Cells = Unpack();
    const TGridCell* Cell = Cells.Find(Index);
    // The text is copied out first: storing may move the cell it is in.
    const String Text = Cell ? String(Cell->Text()) : String();
    Store(Cells, Index, Text, AObject);
    Pack(Cells);
}

int THiddenCells::AddObject(const String& S, TObject* AObject)
{
    // An empty column stores nothing: the block stays as it is.
    if (S.empty() && AObject == nullptr)
        return FCount++;
    TGridRowCells Cells = Unpack();
    Store(Cells, FCount, S, AObject);
    Pack(Cells);
    return FCount++;
}

void THiddenCells::InsertObject(int Index, const String& S, TObject* AObject)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    TGridRowCells Cells = Unpack();
    for (TGridCell* Cell = Cells.LowerBound(Index); Cell && Cell != Cells.end(); ++Cell)
        ++Cell->Col;
    Store(Cells, Index, S, AObject);
    Pack(Cells);
    ++FCount;
}

void THiddenCells::Delete(int Index)
{
    Check(Index);
    TGridRowCells Cells = Unpack();
    TGridCell* Cell = Cells.LowerBound(Index);
    if (Cell && Cell != Cells.end() && Cell->Col == Index)
        Cells.Erase(Cell, Cell + 1);
    for (Cell = Cells.LowerBound(Index); Cell && Cell != Cells.end(); ++Cell)
        --Cell->Col;
    Pack(Cells);
    --FCount;
}

TGridRowCells THiddenCells::TakeCells()
{
    TGridRowCells Cells = Unpack();
    Free();
    FCount = 0;
    return Cells;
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

std::unique_ptr<TGridItem> TProStringGrid::TakeRow(int DisplayRow, int RealRow)
{
    auto Item = std::make_unique<TGridItem>();
    Item->Idx = RealRow;
    Item->Height = RowHeights(DisplayRow);
    // The row's cells are packed into the item and the row's own block goes
    // (the texts are copied, the objects move); cells beyond the columns the
    // grid has are not part of the row and are dropped.
    const int Cols = AllColCount();
    TGridRowCells Cells = TakeRowCells(DisplayRow);
    Cells.Erase(Cells.LowerBound(Cols), Cells.end());
    Item->Items = THiddenCells(Cells, Cols);
    return Item;
}

void TProStringGrid::PutRow(TGridItem& Item, int DisplayRow)
{
    // The row takes the item's cells as they are (the item is then empty);
    // the row held nothing before. Each cell with a text counts as written.
    const int Cols = AllColCount();
    // Room for every column's mark before the cells leave the item.
    std::vector<int> Written;
    Written.reserve(static_cast<std::size_t>(std::max(Cols, 0)));
    TGridRowCells Cells = Item.Items.TakeCells();
    Cells.Erase(Cells.LowerBound(Cols), Cells.end());
    for (const TGridCell& Cell : Cells)
        if (!Cell.Text().empty())
            Written.push_back(Cell.Col);
    PutRowCells(DisplayRow, std::move(Cells));
    for (const int C : Written) {
        InvalidateCell(C, DisplayRow);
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
    // Room for the items first: once a row's cells are taken out, storing
    // its item cannot fail.
    FHiddenRows.reserve(FHiddenRows.size() + ToHide.size());
    for (std::size_t I = 0; I < ToHide.size(); ++I)
        InsertHiddenItem(TakeRow(A + static_cast<int>(I), ToHide[I]));
    // The cell objects now live in the items: the rows go without freeing.
    RemoveRowRange(A, static_cast<int>(ToHide.size()), false);
}

void TProStringGrid::HideRowList(const std::vector<int>& Rows)
{
    // The listed rows are real rows; those already hidden or beyond the grid
    // are left out.
    std::vector<int> List = Rows;
    std::sort(List.begin(), List.end());
    List.erase(std::unique(List.begin(), List.end()), List.end());
    const int Total = RowCount() + HiddenRowCount();
    std::vector<int> Real;
    std::vector<int> Display;
    for (int R : List) {
        if (R < 0 || R >= Total || IsHiddenRow(R))
            continue;
        Real.push_back(R);
        Display.push_back(RealToDisplayRow(R));
    }
    if (Real.empty())
        return;

    BeginUpdate();
    SplitMergesCrossingRows(Display.front(), RowCount() - Display.front());
    std::vector<std::unique_ptr<TGridItem>> NewItems;
    NewItems.reserve(Real.size());
    // Each row's cells are let go as soon as its item holds them, so that
    // the rows' memory and the items' are never held twice over.
    for (std::size_t I = 0; I < Real.size(); ++I) {
        NewItems.push_back(TakeRow(Display[I], Real[I]));
        ReleaseRowCells(Display[I]);
    }

    // Close the gaps: every other row moves up to the write position with
    // its height. What stands at the write position is spent (taken into an
    // item, or a row already moved), so the rows change places instead of
    // being copied; the spent rows end below the last shown row.
    std::size_t Next = 0;
    int W = Display.front();
    for (int R = Display.front(); R < RowCount(); ++R) {
        if (Next < Display.size() && Display[Next] == R) {
            ++Next;
            continue;
        }
        if (R != W) {
            ExchangeRowCells(R, W);
            SetRowHeights(W, RowHeights(R));
        }
        ++W;
    }
    for (int R = W; R < RowCount(); ++R)
        ReleaseRowCells(R);

    std::vector<std::unique_ptr<TGridItem>> Merged;
    Merged.reserve(FHiddenRows.size() + NewItems.size());
    std::merge(std::make_move_iterator(FHiddenRows.begin()), std::make_move_iterator(FHiddenRows.end()),
               std::make_move_iterator(NewItems.begin()), std::make_move_iterator(NewItems.end()),
               std::back_inserter(Merged),
               [](const std::unique_ptr<TGridItem>& A, const std::unique_ptr<TGridItem>& B) { return A->Idx < B->Idx; });
    FHiddenRows = std::move(Merged);

    // Row flags addressed by display row lose the hidden rows' entries.
    if (!FRowSelectFlags.Items().empty() && !FMouseActions->RowSelectPersistent) {
        for (auto It = Display.rbegin(); It != Display.rend(); ++It)
            FRowSelectFlags.DeleteAt(*It, 1);
    }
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
    std::vector<std::unique_ptr<TGridItem>> Items(std::make_move_iterator(Begin), std::make_move_iterator(End));
    FHiddenRows.erase(Begin, End);
    if (Items.empty())
        return;

    BeginUpdate();
    // Every row ends at its own real position less the rows still hidden
    // above it. The runs of consecutive hidden rows come back in one pass
    // from the bottom: the shown rows below each run move down by the rows
    // put back above them, each once, as the filter's show-all does.
    const int N = static_cast<int>(Items.size());
    std::vector<int> At(Items.size());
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
            PutRow(*Items[static_cast<std::size_t>(K)], T);
            --K;
        } else {
            ExchangeRowCells(S, T);
            SetRowHeights(T, RowHeights(S));
            --S;
        }
    }
    SetColWidths(ColCount() - 1, LastWidth);
    if (FShowModified->Enabled)
        for (std::size_t K = 0; K < Items.size(); ++K)
            if (K == 0 || Items[K]->Idx != Items[K - 1]->Idx + 1) {
                std::size_t E = K + 1;
                while (E < Items.size() && Items[E]->Idx == Items[E - 1]->Idx + 1)
                    ++E;
                FModifiedRowFlags.InsertZeros(At[K], static_cast<int>(E - K));
            }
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
    BeginUpdate();
    int S = RowCount() - 1;
    int T = RowCount() + N - 1;
    ChangeRowCount(RowCount() + N);
    int Item = N - 1;
    try {
        while (T >= 0 && (Item >= 0 || S < T)) {
            // A target holds a new empty row or a row already moved down:
            // the rows change places instead of being copied, and a spent
            // row is let go before a hidden row is put in its place.
            if (Item >= 0 && FHiddenRows[static_cast<std::size_t>(Item)]->Idx == T) {
                // The item's memory goes as its row comes back, so that
                // rows and items are never held twice over.
                const std::unique_ptr<TGridItem> Back = std::move(FHiddenRows[static_cast<std::size_t>(Item)]);
                --Item;
                ReleaseRowCells(T);
                PutRow(*Back, T);
            } else if (S < T && S >= 0) {
                ExchangeRowCells(S, T);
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
    FHiddenRows.clear();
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
