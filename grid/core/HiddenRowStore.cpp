// The store of hidden rows: packed records, the cells of a hidden row read
// and written in place, and the merges, splits and renumberings that hiding
// and showing rows make.

#include "grid/core/HiddenRowStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/Exception.h"

namespace {

// A row's cells lent for reading: the block stays with its record.
class TLentCells {
public:
    explicit TLentCells(const void* Block) : FCells(TGridRowCells::Adopt(const_cast<void*>(Block))) {}
    ~TLentCells() { FCells.Release(); }
    TLentCells(const TLentCells&) = delete;
    TLentCells& operator=(const TLentCells&) = delete;
    const TGridRowCells& operator*() const { return FCells; }
    const TGridRowCells* operator->() const { return &FCells; }

private:
    TGridRowCells FCells;
};

// Column Index of Cells holds Text and AObject from now on (a column with
// neither holds no cell); when the memory for it cannot be had, the cells
// are as they were.
void StoreCell(TGridRowCells& Cells, int Index, std::string_view Text, TObject* AObject)
{
    TGridCell* Cell = Cells.Find(Index);
    if (Text.empty() && AObject == nullptr) {
        if (Cell)
            Cells.Erase(Cell, Cell + 1);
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
    TGridCell& At = Cells.Write(Index);
    At = std::move(New);
    At.Object = AObject;
}

void RaiseListIndex(int Index)
{
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

} // namespace

// ---------------------------------------------------------------------------
// The cells of a hidden row

int THiddenCells::Count() const { return FStore->ColCount(FPos); }

void THiddenCells::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        RaiseListIndex(Index);
}

String THiddenCells::Strings(int Index) const
{
    Check(Index);
    const TGridCell* Cell = FStore->Cell(FPos, Index);
    return Cell ? String(Cell->Text()) : String();
}

TObject* THiddenCells::Objects(int Index) const
{
    Check(Index);
    const TGridCell* Cell = FStore->Cell(FPos, Index);
    return Cell ? Cell->Object : nullptr;
}

void THiddenCells::ForEachObject(void (*Visit)(TObject*)) const
{
    const int N = Count();
    const TLentCells Cells(FStore->CellData(FPos));
    for (const TGridCell& Cell : *Cells)
        if (Cell.Col < N && Cell.Object)
            Visit(Cell.Object);
}

void THiddenCells::Put(int Index, const String& S)
{
    Check(Index);
    FStore->ChangeCells(FPos, [&](TGridRowCells& Cells) {
        const TGridCell* Cell = Cells.Find(Index);
        StoreCell(Cells, Index, S, Cell ? Cell->Object : nullptr);
    });
}

void THiddenCells::PutObject(int Index, TObject* AObject)
{
    Check(Index);
    FStore->ChangeCells(FPos, [&](TGridRowCells& Cells) {
        if (TGridCell* Cell = Cells.Find(Index)) {
            if (AObject == nullptr && Cell->Text().empty())
                Cells.Erase(Cell, Cell + 1);
            else
                Cell->Object = AObject;
            return;
        }
        if (AObject)
            StoreCell(Cells, Index, std::string_view(), AObject);
    });
}

int THiddenCells::AddObject(const String& S, TObject* AObject)
{
    const int N = Count();
    FStore->ReadyColCount(FPos, N + 1);
    FStore->ChangeCells(FPos, [&](TGridRowCells& Cells) {
        // The cells a row kept beyond its columns (a row hidden keeps those
        // it had beyond the grid's columns) are not part of the new one.
        if (!Cells.Empty() && Cells.Back().Col >= N)
            Cells.Erase(Cells.LowerBound(N), Cells.end());
        // An empty column stores nothing.
        if (!S.empty() || AObject != nullptr)
            StoreCell(Cells, N, S, AObject);
    });
    FStore->SetColCount(FPos, N + 1);
    return N;
}

void THiddenCells::InsertObject(int Index, const String& S, TObject* AObject)
{
    const int N = Count();
    if (Index < 0 || Index > N)
        RaiseListIndex(Index);
    FStore->ReadyColCount(FPos, N + 1);
    // The new cell and the room for it are had before any column shifts.
    const bool Keep = !S.empty() || AObject != nullptr;
    TGridCell New(Index);
    if (Keep)
        New.SetText(S);
    FStore->ChangeCells(FPos, [&](TGridRowCells& Cells) {
        if (Keep)
            Cells.Reserve(Cells.Size() + 1);
        for (TGridCell* Cell = Cells.LowerBound(Index); Cell && Cell != Cells.end(); ++Cell)
            ++Cell->Col;
        if (Keep) {
            TGridCell& At = Cells.Write(Index);
            At = std::move(New);
            At.Object = AObject;
        }
    });
    FStore->SetColCount(FPos, N + 1);
}

void THiddenCells::Delete(int Index)
{
    Check(Index);
    const int N = Count();
    FStore->ReadyColCount(FPos, N - 1);
    FStore->ChangeCells(FPos, [&](TGridRowCells& Cells) {
        if (TGridCell* Cell = Cells.Find(Index))
            Cells.Erase(Cell, Cell + 1);
        for (TGridCell* Cell = Cells.LowerBound(Index); Cell && Cell != Cells.end(); ++Cell)
            --Cell->Col;
    });
    FStore->SetColCount(FPos, N - 1);
}

void THiddenCells::Move(int FromIndex, int ToIndex)
{
    Check(FromIndex);
    Check(ToIndex);
    if (FromIndex == ToIndex)
        return;
    FStore->ChangeCells(FPos, [&](TGridRowCells& Cells) {
        const int Low = std::min(FromIndex, ToIndex);
        const int High = std::max(FromIndex, ToIndex);
        TGridCell* const First = Cells.LowerBound(Low);
        TGridCell* const Last = Cells.LowerBound(High + 1);
        for (TGridCell* Cell = First; Cell != Last; ++Cell)
            Cell->Col = Cell->Col == FromIndex ? ToIndex : Cell->Col + (FromIndex < ToIndex ? -1 : 1);
        std::sort(First, Last, [](const TGridCell& A, const TGridCell& B) { return A.Col < B.Col; });
    });
}

void THiddenCells::Clear()
{
    FStore->ReadyColCount(FPos, 0);
    FStore->ChangeCells(FPos, [](TGridRowCells& Cells) { Cells.Clear(); });
    FStore->SetColCount(FPos, 0);
}

// ---------------------------------------------------------------------------
// A hidden row

TGridItem::TGridItem(THiddenRowStore& Store, std::size_t Pos)
    : Idx(Store, Pos), Height(Store, Pos), Items(Store, Pos)
{
}

bool TGridItem::Modified() const { return Items.FStore->Modified(Items.FPos); }

void TGridItem::SetModified(bool Value) { Items.FStore->PutModified(Items.FPos, Value); }

// ---------------------------------------------------------------------------
// The store

THiddenRowStore::THiddenRowStore(THiddenRowStore&& Other) noexcept
    : FRecords(std::move(Other.FRecords)),
      FSpans(std::move(Other.FSpans)),
      FShapes(std::move(Other.FShapes)),
      FHeight(Other.FHeight),
      FCount(Other.FCount)
{
}

THiddenRowStore::~THiddenRowStore() { Clear(); }

THiddenRowRef THiddenRowStore::operator[](std::size_t Pos) const
{
    return THiddenRowRef(TGridItem(const_cast<THiddenRowStore&>(*this), Pos));
}

const TGridCell* THiddenRowStore::Cell(std::size_t Pos, int ACol) const
{
    const TLentCells Cells(CellData(Pos));
    return Cells->Find(ACol);
}

TGridRowCells THiddenRowStore::TakeCells(std::size_t Pos) noexcept
{
    TGridRowCells Cells = TGridRowCells::Adopt(BlockOf(FRecords[Pos]));
    FRecords[Pos] = WithBlock(FRecords[Pos], nullptr);
    return Cells;
}

void THiddenRowStore::PutCells(std::size_t Pos, TGridRowCells&& Cells) noexcept
{
    const TGridRowCells Dropped = TGridRowCells::Adopt(BlockOf(FRecords[Pos]));
    FRecords[Pos] = WithBlock(FRecords[Pos], Cells.Release());
}

void THiddenRowStore::ReadyColCount(std::size_t, int Count)
{
    // A single row, or a count the rows share already, is kept as shared.
    if (FShapes.empty() && size() > 1 && Count != FCount)
        FShapes.assign(size(), TShape{FHeight, FCount});
}

void THiddenRowStore::ShiftCells(TGridRowCells& Cells, int Col, int Delta) noexcept
{
    for (TGridCell* Cell = Cells.LowerBound(Col); Cell && Cell != Cells.end(); ++Cell)
        Cell->Col += Delta;
}

void THiddenRowStore::InsertCols(int Col, int N) noexcept
{
    bool SharedGrows = false;
    for (std::size_t Pos = 0; Pos < size(); ++Pos) {
        if (ColCount(Pos) < Col)
            continue;
        // Empty columns store nothing: only the cells after them move.
        ChangeCells(Pos, [&](TGridRowCells& Cells) { ShiftCells(Cells, Col, N); });
        if (FShapes.empty())
            SharedGrows = true;
        else
            FShapes[Pos].Count += N;
    }
    // The shared count is read for every row, so it changes last.
    if (SharedGrows)
        FCount += N;
}

void THiddenRowStore::SetColCount(std::size_t Pos, int Count) noexcept
{
    if (FShapes.empty())
        FCount = Count;
    else
        FShapes[Pos].Count = Count;
}

void THiddenRowStore::Fail(const char* Why) noexcept
{
    std::fprintf(stderr, "hidden-row store: %s\n", Why);
    std::fflush(stderr);
    std::abort();
}

void THiddenRowStore::PutIdx(std::size_t Pos, int Value)
{
    const int Old = Idx(Pos);
    if (Value == Old)
        return;
    // The rows stay in ascending order: a row is not moved among them.
    if (Value < 0 || (Pos > 0 && Value <= Idx(Pos - 1)) || (Pos + 1 < size() && Value >= Idx(Pos + 1)))
        throw EListError("Hidden row index out of order (" + std::to_string(Value) + ")");
    // Only the last row's index sets how many runs there are; the room for
    // them is had before the row changes.
    const std::size_t Runs = Pos + 1 == size() ? SpanCount(Value) : FSpans.size();
    FSpans.reserve(Runs);
    FSpans.resize(Runs);
    // The runs that start above the lower index and at or below the higher
    // one now start at the row (its index went up past their start) or
    // after it (its index went down below it).
    const std::size_t First = SpanCount(std::min(Old, Value));
    const std::size_t Last = std::min(SpanCount(std::max(Old, Value)), Runs);
    for (std::size_t H = First; H < Last; ++H)
        FSpans[H] = Value > Old ? Pos : Pos + 1;
    FRecords[Pos] = (FRecords[Pos] & ~LowMask) | (static_cast<std::uint64_t>(Value) & LowMask);
}

void THiddenRowStore::PutHeight(std::size_t Pos, int Value)
{
    if (Value == Height(Pos))
        return;
    // A single row keeps its height as the shared one.
    if (FShapes.empty() && size() > 1)
        FShapes.assign(size(), TShape{FHeight, FCount});
    if (FShapes.empty())
        FHeight = Value;
    else
        FShapes[Pos].Height = Value;
}

std::uint64_t THiddenRowStore::High(std::size_t Pos) const
{
    if (FSpans.size() <= 1)
        return 0;
    // The last run that starts at or before Pos (runs without rows start
    // where the next one does).
    return static_cast<std::uint64_t>(std::upper_bound(FSpans.begin() + 1, FSpans.end(), Pos) - FSpans.begin() - 1);
}

void THiddenRowStore::SetIdx(std::vector<std::size_t>& Spans, std::size_t Pos, int Value) noexcept
{
    if (Value < 0)
        Fail("a hidden row renumbered below row 0");
    while (Spans.size() < SpanCount(Value))
        Spans.push_back(Pos);
    FRecords[Pos] = (FRecords[Pos] & ~LowMask) | (static_cast<std::uint64_t>(Value) & LowMask);
}

std::size_t THiddenRowStore::LowerBound(int Row) const
{
    if (Row <= 0 || empty())
        return 0;
    const std::size_t H = static_cast<std::size_t>(Row) >> LowBits;
    if (H >= FSpans.size())
        return size();
    const auto First = FRecords.begin() + static_cast<std::ptrdiff_t>(FSpans[H]);
    const auto Last = H + 1 < FSpans.size() ? FRecords.begin() + static_cast<std::ptrdiff_t>(FSpans[H + 1]) : FRecords.end();
    const std::uint64_t Low = static_cast<std::uint64_t>(Row) & LowMask;
    return static_cast<std::size_t>(
        std::partition_point(First, Last, [Low](std::uint64_t Record) { return (Record & LowMask) < Low; })
        - FRecords.begin());
}

std::size_t THiddenRowStore::Find(int Row) const
{
    if (Row < 0)
        return size();
    const std::size_t Pos = LowerBound(Row);
    return Pos < size() && Idx(Pos) == Row ? Pos : size();
}

int THiddenRowStore::DisplayToReal(int ARow) const
{
    // Hidden row K lies beyond display row ARow when more than ARow shown
    // rows (Idx(K) - K of them) come before it; that count only grows with
    // K. Every hidden row before the first such one adds a row.
    std::size_t Low = 0;
    std::size_t High = size();
    while (Low < High) {
        const std::size_t Mid = Low + (High - Low) / 2;
        if (static_cast<long long>(Idx(Mid)) - static_cast<long long>(Mid) <= ARow)
            Low = Mid + 1;
        else
            High = Mid;
    }
    return ARow + static_cast<int>(Low);
}

THiddenRowStore::TRoom THiddenRowStore::Prepare(const TNewRows& Rows) const
{
    TRoom Room;
    const std::size_t N = Rows.Real.size();
    // The rows come in ascending order: the first is the lowest.
    if (N > 0 && Rows.Real.front() < 0)
        RaiseListIndex(Rows.Real.front());
    // The new rows share a height when none is given per row or all those
    // given are one.
    Room.Height = Rows.Height;
    bool Shared = true;
    if (Rows.Heights && !Rows.Heights->empty()) {
        Room.Height = Rows.Heights->front();
        Shared = std::all_of(Rows.Heights->begin(), Rows.Heights->end(), [&](int H) { return H == Room.Height; });
    }
    Room.OwnShapes = !FShapes.empty() || !Shared || (!empty() && (Room.Height != FHeight || Rows.Count != FCount));
    Room.Records.reserve(size() + N);
    const int Last = std::max(empty() ? -1 : Idx(size() - 1), N > 0 ? Rows.Real.back() : -1);
    if (Last >= 0)
        Room.Spans.reserve(SpanCount(Last));
    if (Room.OwnShapes)
        Room.Shapes.reserve(size() + N);
    return Room;
}

void THiddenRowStore::Merge(const TNewRows& Rows, TGridRowCells* Cells, TRoom&& Room) noexcept
{
    const std::size_t N = Rows.Real.size();
    std::size_t Old = 0;
    std::size_t New = 0;
    while (Old < size() || New < N) {
        const std::size_t Pos = Room.Records.size();
        int Row = 0;
        if (Old == size() || (New < N && Rows.Real[New] < Idx(Old))) {
            Row = Rows.Real[New];
            const bool Mark = Rows.Marks && (*Rows.Marks)[New];
            Room.Records.push_back(MakeRecord(Row, Mark, Cells[New].Release()));
            if (Room.OwnShapes)
                Room.Shapes.push_back(TShape{Rows.Heights ? (*Rows.Heights)[New] : Rows.Height, Rows.Count});
            ++New;
        } else {
            Row = Idx(Old);
            Room.Records.push_back(FRecords[Old]);
            if (Room.OwnShapes)
                Room.Shapes.push_back(FShapes.empty() ? TShape{FHeight, FCount} : FShapes[Old]);
            ++Old;
        }
        while (Room.Spans.size() < SpanCount(Row))
            Room.Spans.push_back(Pos);
    }
    if (!Room.OwnShapes) {
        FHeight = Room.Height;
        FCount = Rows.Count;
    }
    FRecords.swap(Room.Records);
    FSpans.swap(Room.Spans);
    FShapes.swap(Room.Shapes);
}

THiddenRowStore THiddenRowStore::Split(std::size_t First, std::size_t Last)
{
    THiddenRowStore Piece;
    if (First >= Last)
        return Piece;
    Piece.FRecords.reserve(Last - First);
    Piece.FSpans.reserve(SpanCount(Idx(Last - 1)));
    if (!FShapes.empty())
        Piece.FShapes.assign(FShapes.begin() + static_cast<std::ptrdiff_t>(First),
                             FShapes.begin() + static_cast<std::ptrdiff_t>(Last));
    Piece.FHeight = FHeight;
    Piece.FCount = FCount;
    for (std::size_t K = First; K < Last; ++K) {
        const int Row = Idx(K);
        while (Piece.FSpans.size() < SpanCount(Row))
            Piece.FSpans.push_back(Piece.FRecords.size());
        Piece.FRecords.push_back(FRecords[K]);
    }
    DropRecords(First, Last);
    return Piece;
}

void THiddenRowStore::DropRecords(std::size_t First, std::size_t Last) noexcept
{
    const std::size_t N = Last - First;
    FRecords.erase(FRecords.begin() + static_cast<std::ptrdiff_t>(First),
                   FRecords.begin() + static_cast<std::ptrdiff_t>(Last));
    if (!FShapes.empty())
        FShapes.erase(FShapes.begin() + static_cast<std::ptrdiff_t>(First),
                      FShapes.begin() + static_cast<std::ptrdiff_t>(Last));
    for (std::size_t& Start : FSpans)
        if (Start > First)
            Start = Start >= Last ? Start - N : First;
    // Runs after the last row's hold none.
    while (!FSpans.empty() && FSpans.back() >= size())
        FSpans.pop_back();
    if (empty())
        FShapes.clear();
}

void THiddenRowStore::Erase(std::size_t First, std::size_t Last) noexcept
{
    if (First >= Last)
        return;
    for (std::size_t K = First; K < Last; ++K) {
        // Each block goes with its row.
        const TGridRowCells Dropped = TGridRowCells::Adopt(BlockOf(FRecords[K]));
    }
    DropRecords(First, Last);
}

void THiddenRowStore::Clear() noexcept
{
    for (const std::uint64_t Record : FRecords) {
        const TGridRowCells Dropped = TGridRowCells::Adopt(BlockOf(Record));
    }
    std::vector<std::uint64_t>().swap(FRecords);
    std::vector<std::size_t>().swap(FSpans);
    std::vector<TShape>().swap(FShapes);
}
