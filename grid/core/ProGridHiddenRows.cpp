// Hidden rows: the store of hidden rows (ascending by real row), the
// mappings between display rows and real rows, hiding and showing rows, and
// the parking of the selection while rows disappear. Columns have the same
// mappings; no operation hides a column.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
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

void THiddenCells::Free()
{
    if (FOwnBlock)
        ::operator delete(FPacked);
    FPacked = nullptr;
    FOwnBlock = false;
}

void THiddenCells::Clear()
{
    Free();
    FCount = 0;
}

std::size_t THiddenCells::PackedSize(const TGridRowCells& Cells, int Limit)
{
    std::size_t Count = 0;
    std::size_t Bytes = 0;
    for (const TGridCell& Cell : Cells) {
        if (Cell.Col >= Limit)
            break;
        const std::uint64_t Length = Cell.Text().size();
        Bytes += VarSize(static_cast<std::uint32_t>(Cell.Col)) + VarSize(Length << 1) + Length;
        if (Cell.Object)
            Bytes += sizeof(TObject*);
        ++Count;
    }
    return Count == 0 ? 0 : Bytes + VarSize(Count);
}

void THiddenCells::PackInto(const TGridRowCells& Cells, int Limit, unsigned char* Block)
{
    const TGridCell* End = Cells.begin();
    while (End != Cells.end() && End->Col < Limit)
        ++End;
    unsigned char* P = PutVar(Block, static_cast<std::uint64_t>(End - Cells.begin()));
    for (const TGridCell* Cell = Cells.begin(); Cell != End; ++Cell) {
        const std::string_view Text = Cell->Text();
        P = PutVar(P, static_cast<std::uint32_t>(Cell->Col));
        P = PutVar(P, (static_cast<std::uint64_t>(Text.size()) << 1) | (Cell->Object ? 1 : 0));
        if (Cell->Object) {
            std::memcpy(P, &Cell->Object, sizeof(Cell->Object));
            P += sizeof(Cell->Object);
        }
        if (!Text.empty())
            std::memcpy(P, Text.data(), Text.size());
        P += Text.size();
    }
}

void THiddenCells::Pack(const TGridRowCells& Cells)
{
    // The new block is complete before the old one goes.
    const std::size_t Bytes = PackedSize(Cells, INT_MAX);
    unsigned char* Block = nullptr;
    if (Bytes > 0) {
        Block = static_cast<unsigned char*>(::operator new(Bytes));
        PackInto(Cells, INT_MAX, Block);
    }
    Free();
    FPacked = Block;
    FOwnBlock = Block != nullptr;
}

std::unique_ptr<TGridItem> TGridItem::Make(int Idx, int Height, const TGridRowCells& Cells, int Count)
{
    const std::size_t Bytes = THiddenCells::PackedSize(Cells, Count);
    return Place(::operator new(sizeof(TGridItem) + Bytes), nullptr, Idx, Height, Cells, Count, Bytes);
}

std::unique_ptr<TGridItem> TGridItem::Place(void* Memory, std::size_t* Shared, int Idx, int Height,
                                            const TGridRowCells& Cells, int Count, std::size_t Bytes)
{
    std::unique_ptr<TGridItem> Item(new (Memory) TGridItem);
    Item->FShared = Shared;
    Item->Idx = Idx;
    Item->Height = Height;
    Item->Items.FCount = Count;
    if (Bytes > 0) {
        Item->Items.FPacked = reinterpret_cast<unsigned char*>(Item.get() + 1);
        THiddenCells::PackInto(Cells, Count, Item->Items.FPacked);
    }
    return Item;
}

void TGridItem::operator delete(TGridItem* P, std::destroying_delete_t) noexcept
{
    std::size_t* const Shared = P->FShared;
    P->~TGridItem();
    if (!Shared)
        ::operator delete(P);
    else if (--*Shared == 0)
        ::operator delete(Shared);
}

std::unique_ptr<TGridItem> TGridItemBlocks::Make(int Idx, int Height, const TGridRowCells& Cells, int Count)
{
    const std::size_t Bytes = THiddenCells::PackedSize(Cells, Count);
    constexpr std::size_t Align = alignof(TGridItem);
    const std::size_t Size = (sizeof(TGridItem) + Bytes + Align - 1) / Align * Align;
    if (Size > FLeft) {
        // A new block sized for the rows still to come as this one is, up
        // to a mebibyte; the block before stays with its items.
        constexpr std::size_t MaxBlock = std::size_t{1} << 20;
        const std::size_t Rows = std::max<std::size_t>(FRowsLeft, 1);
        const std::size_t Room = std::max(Size, std::min(MaxBlock, Rows > MaxBlock / Size ? MaxBlock : Rows * Size));
        constexpr std::size_t Head = (sizeof(std::size_t) + Align - 1) / Align * Align;
        auto* Block = static_cast<unsigned char*>(::operator new(Head + Room));
        FBlock = reinterpret_cast<std::size_t*>(Block);
        *FBlock = 0;
        FNext = Block + Head;
        FLeft = Room;
    }
    std::unique_ptr<TGridItem> Item = TGridItem::Place(FNext, FBlock, Idx, Height, Cells, Count, Bytes);
    ++*FBlock;
    FNext += Size;
    FLeft -= Size;
    if (FRowsLeft > 0)
        --FRowsLeft;
    return Item;
}

TGridRowCells THiddenCells::UnpackCells() const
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

void THiddenCells::Replace(int Index, std::string_view Text, TObject* AObject)
{
    // Where the cell of column Index lies in the block (or would lie), and
    // where the block ends: a walk over the cells' headers, nothing unpacked.
    std::uint64_t N = 0;
    const unsigned char* First = FPacked ? GetVar(FPacked, N) : nullptr;
    const unsigned char* At = nullptr;
    const unsigned char* After = nullptr;
    const unsigned char* P = First;
    for (std::uint64_t I = 0; I < N; ++I) {
        TPackedCell Cell;
        const unsigned char* Next = ReadPacked(P, Cell);
        if (!At && Cell.Col >= Index) {
            At = P;
            After = Cell.Col == Index ? Next : P;
        }
        P = Next;
    }
    const unsigned char* End = P;
    if (!At)
        At = After = End;
    const bool Found = After != At;
    const bool Keep = !Text.empty() || AObject != nullptr;
    const std::uint64_t Length = Text.size();
    const std::size_t CellBytes = Keep ? VarSize(static_cast<std::uint32_t>(Index)) + VarSize(Length << 1) + Length +
                                             (AObject ? sizeof(TObject*) : 0)
                                       : 0;
    const auto WriteCell = [&](unsigned char* Q) {
        Q = PutVar(Q, static_cast<std::uint32_t>(Index));
        Q = PutVar(Q, (Length << 1) | (AObject ? 1 : 0));
        if (AObject) {
            std::memcpy(Q, &AObject, sizeof(AObject));
            Q += sizeof(AObject);
        }
        // The text may lie in the block itself, at this very place.
        if (Length > 0)
            std::memmove(Q, Text.data(), Text.size());
    };
    if (Found && Keep && CellBytes == static_cast<std::size_t>(After - At)) {
        // Same size: the cell is written over in place.
        WriteCell(const_cast<unsigned char*>(At));
        return;
    }
    const std::uint64_t Cells = N - (Found ? 1 : 0) + (Keep ? 1 : 0);
    if (Cells == 0) {
        Free();
        return;
    }
    // A new block, complete before the old one goes.
    const std::size_t Head = static_cast<std::size_t>(At - First);
    const std::size_t Tail = static_cast<std::size_t>(End - After);
    auto* Block = static_cast<unsigned char*>(::operator new(VarSize(Cells) + Head + CellBytes + Tail));
    unsigned char* Q = PutVar(Block, Cells);
    if (Head > 0)
        std::memcpy(Q, First, Head);
    Q += Head;
    if (Keep)
        WriteCell(Q);
    Q += CellBytes;
    if (Tail > 0)
        std::memcpy(Q, After, Tail);
    Free();
    FPacked = Block;
    FOwnBlock = true;
}

void THiddenCells::Put(int Index, const String& S)
{
    Check(Index);
    TPackedCell Cell;
    Replace(Index, S, FindPacked(Index, Cell) ? Cell.Object : nullptr);
}

void THiddenCells::PutObject(int Index, TObject* AObject)
{
    Check(Index);
    TPackedCell Cell;
    Replace(Index, FindPacked(Index, Cell) ? Cell.Text : std::string_view(), AObject);
}

int THiddenCells::AddObject(const String& S, TObject* AObject)
{
    // An empty column stores nothing: the block stays as it is.
    if (!S.empty() || AObject != nullptr)
        Replace(FCount, S, AObject);
    return FCount++;
}

void THiddenCells::InsertObject(int Index, const String& S, TObject* AObject)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    TGridRowCells Cells = UnpackCells();
    for (TGridCell* Cell = Cells.LowerBound(Index); Cell && Cell != Cells.end(); ++Cell)
        ++Cell->Col;
    Store(Cells, Index, S, AObject);
    Pack(Cells);
    ++FCount;
}

void THiddenCells::Delete(int Index)
{
    Check(Index);
    TGridRowCells Cells = UnpackCells();
    TGridCell* Cell = Cells.LowerBound(Index);
    if (Cell && Cell != Cells.end() && Cell->Col == Index)
        Cells.Erase(Cell, Cell + 1);
    for (Cell = Cells.LowerBound(Index); Cell && Cell != Cells.end(); ++Cell)
        --Cell->Col;
    Pack(Cells);
    --FCount;
}

void THiddenCells::Move(int FromIndex, int ToIndex)
{
    Check(FromIndex);
    Check(ToIndex);
    if (FromIndex == ToIndex)
        return;
    TGridRowCells Cells = UnpackCells();
    const int Low = std::min(FromIndex, ToIndex);
    const int High = std::max(FromIndex, ToIndex);
    TGridCell* const First = Cells.LowerBound(Low);
    TGridCell* const Last = Cells.LowerBound(High + 1);
    for (TGridCell* Cell = First; Cell != Last; ++Cell)
        Cell->Col = Cell->Col == FromIndex ? ToIndex : Cell->Col + (FromIndex < ToIndex ? -1 : 1);
    std::sort(First, Last, [](const TGridCell& A, const TGridCell& B) { return A.Col < B.Col; });
    Pack(Cells);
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
    // Cells beyond the columns the grid has are not part of the row: they
    // are left out (and go with the row).
    static const TGridRowCells NoCells;
    const TGridRowCells* Cells = RowCellsOf(DisplayRow);
    std::unique_ptr<TGridItem> Item = Blocks.Make(RealRow, RowHeights(DisplayRow), Cells ? *Cells : NoCells,
                                                  AllColCount());
    // The row's modified mark goes with it (the marks are kept by display
    // row, and move with their rows while the marks are shown).
    Item->SetModified(FShowModified->Enabled && FModifiedRowFlags.Get(DisplayRow) == 1);
    return Item;
}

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

void TProStringGrid::PutRow(const TGridItem& Item, TGridRowCells&& Cells, int DisplayRow, std::vector<int>& Written)
{
    // The row takes the cells as they are (those beyond the columns the
    // grid has now are dropped); it held nothing before. Each cell with a
    // text counts as written. Written has its room already.
    Cells.Erase(Cells.LowerBound(AllColCount()), Cells.end());
    Written.clear();
    for (const TGridCell& Cell : Cells)
        if (!Cell.Text().empty())
            Written.push_back(Cell.Col);
    PutRowCells(DisplayRow, std::move(Cells));
    // A written cell reaches the cell editor only in the current cell's row
    // or its base cell's row: the rows of a whole filter coming back are
    // told apart once a row, not once a cell.
    const bool EditorRow = DisplayRow == Row() || DisplayRow == BaseCell(Col(), Row()).y;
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
    // The items (each row's cells packed into it) and the room to store
    // them are had before any row changes: running out of memory here
    // leaves every row where it was.
    std::vector<std::unique_ptr<TGridItem>> Items;
    Items.reserve(ToHide.size());
    TGridItemBlocks Blocks(ToHide.size());
    for (std::size_t I = 0; I < ToHide.size(); ++I)
        Items.push_back(MakeHiddenItem(Blocks, A + static_cast<int>(I), ToHide[I]));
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
    std::vector<int> List = Rows;
    // A filter lists its rows in order already.
    if (!std::is_sorted(List.begin(), List.end()))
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
    try {
        SplitMergesCrossingRows(Display.front(), RowCount() - Display.front());
        // Every allocation comes first, while the rows still hold their
        // cells: the items (each with its row's cells packed into it), the
        // store's room for them, and the chunks the shown rows move into.
        // Running out of memory on the way leaves the rows as they were.
        std::vector<std::unique_ptr<TGridItem>> NewItems;
        NewItems.reserve(Real.size());
        TGridItemBlocks Blocks(Real.size());
        for (std::size_t I = 0; I < Real.size(); ++I)
            NewItems.push_back(MakeHiddenItem(Blocks, Display[I], Real[I]));
        std::vector<std::unique_ptr<TGridItem>> Merged;
        Merged.reserve(FHiddenRows.size() + NewItems.size());
        // The hidden rows' cells go and every other row moves up to close
        // the gaps (the cell objects now live in the items).
        EraseRowCells(Display, RowCount());
        int W = Display.front();
        std::size_t Next = 0;
        for (int R = Display.front(); R < RowCount(); ++R) {
            if (Next < Display.size() && Display[Next] == R) {
                ++Next;
                continue;
            }
            if (R != W)
                SetRowHeights(W, RowHeights(R));
            ++W;
        }
        std::merge(std::make_move_iterator(FHiddenRows.begin()), std::make_move_iterator(FHiddenRows.end()),
                   std::make_move_iterator(NewItems.begin()), std::make_move_iterator(NewItems.end()),
                   std::back_inserter(Merged),
                   [](const std::unique_ptr<TGridItem>& A, const std::unique_ptr<TGridItem>& B) { return A->Idx < B->Idx; });
        FHiddenRows = std::move(Merged);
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
    // The rows' cells are unpacked while the items are still stored: when
    // the memory cannot be had, every row stays hidden.
    std::vector<TGridRowCells> Unpacked;
    Unpacked.reserve(static_cast<std::size_t>(End - Begin));
    for (auto It = Begin; It != End; ++It)
        Unpacked.push_back((*It)->Items.UnpackCells());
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
            PutRow(*Items[static_cast<std::size_t>(K)], std::move(Unpacked[static_cast<std::size_t>(K)]), T, Written);
            --K;
        } else {
            ExchangeRowCells(S, T);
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
    std::vector<int> Written;
    try {
        Written.reserve(static_cast<std::size_t>(std::max(AllColCount(), 0)));
        while (T >= 0 && (Item >= 0 || S < T)) {
            // A target holds a new empty row or a row already moved down:
            // the rows change places instead of being copied, and a spent
            // row is let go before a hidden row is put in its place.
            if (Item >= 0 && FHiddenRows[static_cast<std::size_t>(Item)]->Idx == T) {
                // The row's cells are unpacked while its item is still
                // stored, and the item goes once its row is back: rows and
                // items are never held twice over, and a row that cannot
                // come back stays hidden.
                std::unique_ptr<TGridItem>& Back = FHiddenRows[static_cast<std::size_t>(Item)];
                TGridRowCells Cells = Back->Items.UnpackCells();
                // The target is a new row or one whose cells moved down
                // already: it holds none unless a show failed half way.
                if (RowCellsOf(T))
                    ReleaseRowCells(T);
                PutRow(*Back, std::move(Cells), T, Written);
                Back.reset();
                --Item;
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
