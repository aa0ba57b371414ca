// The string grid's cell storage: rows as single blocks, in a chunked table.
#include "framework/GridRowStore.h"

#include "framework/ChunkRuns.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

TGridCell::TGridCell(TGridCell&& Other) noexcept : Col(Other.Col), FLength(Other.FLength), Object(Other.Object)
{
    static_assert(sizeof(TGridCell) == 2 * sizeof(std::uint32_t) + InlineBytes + sizeof(TObject*),
                  "a stored cell holds its column, length, text and object without padding");
    std::memcpy(FInline, Other.FInline, InlineBytes);
    Other.FLength = 0;
}

TGridCell& TGridCell::operator=(TGridCell&& Other) noexcept
{
    if (this != &Other) {
        FreeText();
        Col = Other.Col;
        Object = Other.Object;
        FLength = Other.FLength;
        std::memcpy(FInline, Other.FInline, InlineBytes);
        Other.FLength = 0;
    }
    return *this;
}

void TGridCell::FreeText()
{
    if (FLength > InlineBytes)
        delete[] FHeap;
    FLength = 0;
}

void TGridCell::SetText(std::string_view Value)
{
    if (Value.size() > UINT32_MAX)
        throw std::length_error("A cell text of 4 GB or more cannot be stored");
    // A long text of the length the cell holds is written over in place
    // (Value may be part of it).
    if (Value.size() == FLength && FLength > InlineBytes) {
        std::memmove(FHeap, Value.data(), Value.size());
        return;
    }
    // The new text is copied before the old one goes: Value may be part of it.
    char* Heap = nullptr;
    if (Value.size() > InlineBytes) {
        Heap = new char[Value.size()];
        std::memcpy(Heap, Value.data(), Value.size());
    }
    char Inline[InlineBytes];
    if (!Heap && !Value.empty())
        std::memcpy(Inline, Value.data(), Value.size());
    FreeText();
    FLength = static_cast<std::uint32_t>(Value.size());
    if (Heap)
        FHeap = Heap;
    else if (FLength > 0)
        std::memcpy(FInline, Inline, FLength);
}

// ---------------------------------------------------------------------------
// One row's cells

TGridRowCells& TGridRowCells::operator=(TGridRowCells&& Other) noexcept
{
    if (this != &Other) {
        Clear();
        FBlock = Other.FBlock;
        Other.FBlock = nullptr;
    }
    return *this;
}

void TGridRowCells::Clear()
{
    if (!FBlock)
        return;
    for (TGridCell* C = Cells(), *E = Cells() + FBlock->Size; C != E; ++C)
        C->~TGridCell();
    ::operator delete(FBlock);
    FBlock = nullptr;
}

void TGridRowCells::Reserve(std::size_t Count)
{
    if (Count <= Capacity())
        return;
    // Both the count field and the block's byte size must hold the count.
    if (Count > UINT32_MAX || Count > (SIZE_MAX - sizeof(TBlock)) / sizeof(TGridCell))
        throw std::length_error("A grid row cannot hold that many cells");
    auto* Block = static_cast<TBlock*>(::operator new(sizeof(TBlock) + Count * sizeof(TGridCell)));
    Block->Size = 0;
    Block->Capacity = static_cast<std::uint32_t>(Count);
    if (FBlock) {
        // Cells hold no pointer into themselves: they move as bytes.
        std::memcpy(static_cast<void*>(Block + 1), static_cast<const void*>(Cells()), FBlock->Size * sizeof(TGridCell));
        Block->Size = FBlock->Size;
        ::operator delete(FBlock);
    }
    FBlock = Block;
}

TGridCell* TGridRowCells::LowerBound(int ACol)
{
    return const_cast<TGridCell*>(static_cast<const TGridRowCells*>(this)->LowerBound(ACol));
}

const TGridCell* TGridRowCells::LowerBound(int ACol) const
{
    if (!FBlock)
        return nullptr;
    const auto Index = static_cast<std::size_t>(ACol);
    if (ACol >= 0 && Index < FBlock->Size && Cells()[Index].Col == ACol)
        return Cells() + Index;
    return std::lower_bound(begin(), end(), ACol, [](const TGridCell& Cell, int Col) { return Cell.Col < Col; });
}

const TGridCell* TGridRowCells::Find(int ACol) const
{
    const TGridCell* It = LowerBound(ACol);
    return It != end() && It->Col == ACol ? It : nullptr;
}

TGridCell* TGridRowCells::Find(int ACol) { return const_cast<TGridCell*>(static_cast<const TGridRowCells*>(this)->Find(ACol)); }

TGridCell& TGridRowCells::InsertAt(std::size_t Index, int ACol)
{
    // A row that grows a cell at a time at least doubles: loads that come
    // back to a row cell by cell stay linear.
    if (Size() == Capacity())
        Reserve(std::max<std::size_t>(4, 2 * Capacity()));
    TGridCell* At = Cells() + Index;
    const std::size_t After = FBlock->Size - Index;
    if (After > 0)
        std::memmove(static_cast<void*>(At + 1), static_cast<const void*>(At), After * sizeof(TGridCell));
    ++FBlock->Size;
    return *new (At) TGridCell(ACol);
}

TGridCell& TGridRowCells::Write(int ACol)
{
    if (Empty() || Back().Col < ACol)
        return InsertAt(Size(), ACol);
    TGridCell* It = LowerBound(ACol);
    if (It != end() && It->Col == ACol)
        return *It;
    return InsertAt(static_cast<std::size_t>(It - begin()), ACol);
}

void TGridRowCells::PopBack()
{
    Back().~TGridCell();
    --FBlock->Size;
}

void TGridRowCells::Erase(TGridCell* First, TGridCell* Last)
{
    if (First == Last)
        return;
    for (TGridCell* C = First; C != Last; ++C)
        C->~TGridCell();
    const std::size_t After = static_cast<std::size_t>(end() - Last);
    if (After > 0)
        std::memmove(static_cast<void*>(First), static_cast<const void*>(Last), After * sizeof(TGridCell));
    FBlock->Size -= static_cast<std::uint32_t>(Last - First);
}

// ---------------------------------------------------------------------------
// The table of rows

static_assert(sizeof(TGridRowCells) == sizeof(void*), "a row is one pointer");

TGridRowTable::TBlock* TGridRowTable::Get(std::size_t Row) const
{
    const std::size_t Chunk = Row >> ChunkShift;
    if (Chunk >= FChunks.size() || FChunks[Chunk] == nullptr)
        return nullptr;
    return FChunks[Chunk]->Rows[Row & (ChunkRows - 1)].FBlock;
}

void TGridRowTable::Set(std::size_t Row, TBlock* Block)
{
    const std::size_t Chunk = Row >> ChunkShift;
    if (Chunk >= FChunks.size()) {
        if (!Block)
            return;
        FChunks.resize(Chunk + 1, nullptr);
    }
    if (!FChunks[Chunk]) {
        if (!Block)
            return;
        FChunks[Chunk] = new TChunk;
    }
    FChunks[Chunk]->Rows[Row & (ChunkRows - 1)].FBlock = Block;
    if (Block && Row >= FExtent)
        FExtent = Row + 1;
}

const TGridRowCells* TGridRowTable::Find(std::size_t Row) const
{
    const std::size_t Chunk = Row >> ChunkShift;
    if (Chunk >= FChunks.size() || FChunks[Chunk] == nullptr)
        return nullptr;
    const TGridRowCells& Slot = FChunks[Chunk]->Rows[Row & (ChunkRows - 1)];
    return Slot.FBlock ? &Slot : nullptr;
}

TGridRowCells* TGridRowTable::Find(std::size_t Row)
{
    return const_cast<TGridRowCells*>(static_cast<const TGridRowTable*>(this)->Find(Row));
}

TGridRowCells& TGridRowTable::ForWrite(std::size_t Row, std::size_t Cells)
{
    const std::size_t Chunk = Row >> ChunkShift;
    if (Chunk >= FChunks.size())
        FChunks.resize(Chunk + 1, nullptr);
    if (!FChunks[Chunk])
        FChunks[Chunk] = new TChunk;
    TChunk& C = *FChunks[Chunk];
    TGridRowCells& Slot = C.Rows[Row & (ChunkRows - 1)];
    if (!Slot.FBlock) {
        // The row holds a block from here on (the caller stores a cell).
        Slot.Reserve(std::max<std::size_t>(Cells, 1));
        ++C.Used;
        if (Row >= FExtent)
            FExtent = Row + 1;
    }
    return Slot;
}

void TGridRowTable::FreeChunkIfUnused(std::size_t Chunk)
{
    if (Chunk < FChunks.size() && FChunks[Chunk] && FChunks[Chunk]->Used == 0) {
        delete FChunks[Chunk];
        FChunks[Chunk] = nullptr;
    }
}

void TGridRowTable::Release(std::size_t Row)
{
    const std::size_t Chunk = Row >> ChunkShift;
    if (Chunk >= FChunks.size() || !FChunks[Chunk])
        return;
    TChunk& C = *FChunks[Chunk];
    TGridRowCells& Slot = C.Rows[Row & (ChunkRows - 1)];
    if (!Slot.FBlock)
        return;
    Slot.Clear();
    --C.Used;
    FreeChunkIfUnused(Chunk);
}

TGridRowCells TGridRowTable::Take(std::size_t Row)
{
    TGridRowCells Out;
    const std::size_t Chunk = Row >> ChunkShift;
    if (Chunk >= FChunks.size() || !FChunks[Chunk])
        return Out;
    TChunk& C = *FChunks[Chunk];
    TGridRowCells& Slot = C.Rows[Row & (ChunkRows - 1)];
    if (!Slot.FBlock)
        return Out;
    Out.FBlock = Slot.FBlock;
    Slot.FBlock = nullptr;
    --C.Used;
    FreeChunkIfUnused(Chunk);
    return Out;
}

void TGridRowTable::Put(std::size_t Row, TGridRowCells&& Cells)
{
    if (Cells.Empty()) {
        Release(Row);
        Cells.Clear();
        return;
    }
    // The chunk is there before anything changes: when it cannot be had,
    // the row and Cells stay as they were.
    HaveChunk(Row >> ChunkShift);
    TChunk& C = *FChunks[Row >> ChunkShift];
    TGridRowCells& Slot = C.Rows[Row & (ChunkRows - 1)];
    if (!Slot.FBlock)
        ++C.Used;
    Slot = std::move(Cells);
    if (Row >= FExtent)
        FExtent = Row + 1;
}

void TGridRowTable::Exchange(std::size_t Row1, std::size_t Row2)
{
    // The two pointers change places; only the chunks' counts of used rows
    // change when one of the rows is empty.
    TBlock* const A = Get(Row1);
    TBlock* const B = Get(Row2);
    if (A == B)
        return;
    // The chunk a row lands in is had before either row changes.
    HaveChunk((A ? Row2 : Row1) >> ChunkShift);
    Set(Row1, B);
    Set(Row2, A);
    if ((A == nullptr) != (B == nullptr)) {
        const std::size_t Gains = (A ? Row2 : Row1) >> ChunkShift;
        const std::size_t Loses = (A ? Row1 : Row2) >> ChunkShift;
        ++FChunks[Gains]->Used;
        --FChunks[Loses]->Used;
        FreeChunkIfUnused(Loses);
    }
}

void TGridRowTable::Recount(std::size_t First, std::size_t Last)
{
    for (std::size_t Chunk = First >> ChunkShift; Chunk < FChunks.size() && (Chunk << ChunkShift) < Last; ++Chunk) {
        TChunk* C = FChunks[Chunk];
        if (!C)
            continue;
        C->Used = static_cast<std::size_t>(
            std::count_if(std::begin(C->Rows), std::end(C->Rows), [](const TGridRowCells& R) { return R.FBlock != nullptr; }));
        FreeChunkIfUnused(Chunk);
    }
}

void TGridRowTable::Prepare(TFresh& Fresh, const std::vector<std::size_t>& Chunks)
{
    // Allocations only: the table is not touched, so a failure here leaves
    // it as it was.
    std::vector<std::size_t> Missing;
    for (const std::size_t Chunk : Chunks)
        if (Chunk >= FChunks.size() || !FChunks[Chunk])
            Missing.push_back(Chunk);
    std::sort(Missing.begin(), Missing.end());
    Missing.erase(std::unique(Missing.begin(), Missing.end()), Missing.end());
    Fresh.Size = Missing.empty() ? FChunks.size() : std::max(FChunks.size(), Missing.back() + 1);
    Fresh.Chunks.reserve(Missing.size());
    for (const std::size_t Chunk : Missing)
        Fresh.Chunks.emplace_back(Chunk, std::make_unique<TChunk>());
    FChunks.reserve(Fresh.Size);
}

void TGridRowTable::HaveChunk(std::size_t Chunk)
{
    // Most writes land in a chunk that exists: they allocate nothing.
    if (Chunk < FChunks.size() && FChunks[Chunk])
        return;
    TFresh Fresh;
    Prepare(Fresh, {Chunk});
    Install(Fresh);
}

void TGridRowTable::Install(TFresh& Fresh) noexcept
{
    // The room was reserved by Prepare: neither step allocates.
    if (FChunks.size() < Fresh.Size)
        FChunks.resize(Fresh.Size, nullptr);
    for (auto& [Chunk, C] : Fresh.Chunks)
        FChunks[Chunk] = C.release();
    Fresh.Chunks.clear();
}

void TGridRowTable::PrepareShift(std::size_t To, std::size_t From, std::size_t Count)
{
    // Every chunk of [To, To + Count) that is missing and takes rows from a
    // chunk that exists. A chunk may come out unused (its rows there were
    // empty); Recount gives it back.
    std::vector<std::size_t> Chunks;
    for (std::size_t Done = 0; Done < Count;) {
        const std::size_t Dest = To + Done;
        const std::size_t Run = std::min(Count - Done, ChunkRows - (Dest & (ChunkRows - 1)));
        const std::size_t DestChunk = Dest >> ChunkShift;
        if (DestChunk >= FChunks.size() || !FChunks[DestChunk]) {
            const std::size_t SrcFirst = (From + Done) >> ChunkShift;
            const std::size_t SrcLast = (From + Done + Run - 1) >> ChunkShift;
            for (std::size_t Src = SrcFirst; Src <= SrcLast && Src < FChunks.size(); ++Src)
                if (FChunks[Src]) {
                    Chunks.push_back(DestChunk);
                    break;
                }
        }
        Done += Run;
    }
    TFresh Fresh;
    Prepare(Fresh, Chunks);
    Install(Fresh);
}

void TGridRowTable::Shift(std::size_t To, std::size_t From, std::size_t Count) noexcept
{
    // Row pointers move as bytes, a run within one source and one target
    // chunk at a time; a missing source chunk empties its run, a missing
    // target chunk receives only empty rows (PrepareShift saw to that).
    ForEachChunkRun(To, From, Count, ChunkRows, [this](std::size_t Dest, std::size_t Src, std::size_t Run) {
        const std::size_t DestChunk = Dest >> ChunkShift;
        const std::size_t SrcChunk = Src >> ChunkShift;
        TChunk* D = DestChunk < FChunks.size() ? FChunks[DestChunk] : nullptr;
        TChunk* S = SrcChunk < FChunks.size() ? FChunks[SrcChunk] : nullptr;
        if (D) {
            TGridRowCells* Target = D->Rows + (Dest & (ChunkRows - 1));
            if (S)
                std::memmove(static_cast<void*>(Target), static_cast<const void*>(S->Rows + (Src & (ChunkRows - 1))),
                             Run * sizeof(TGridRowCells));
            else
                std::memset(static_cast<void*>(Target), 0, Run * sizeof(TGridRowCells));
        }
    });
}

void TGridRowTable::Forget(std::size_t First, std::size_t Last) noexcept
{
    // The rows' blocks live elsewhere now: only the pointers are dropped.
    for (std::size_t Row = First; Row < Last;) {
        const std::size_t Chunk = Row >> ChunkShift;
        const std::size_t Run = std::min(Last - Row, ChunkRows - (Row & (ChunkRows - 1)));
        if (Chunk < FChunks.size() && FChunks[Chunk])
            std::memset(static_cast<void*>(FChunks[Chunk]->Rows + (Row & (ChunkRows - 1))), 0, Run * sizeof(TGridRowCells));
        Row += Run;
    }
}

void TGridRowTable::Permute(std::size_t First, const std::vector<int>& From)
{
    const std::size_t End = First + From.size();
    // Gathered first, then written back in order: every row is read once
    // and the reads do not wait for one another. Only the pointers move.
    // Every chunk a row lands in is had before the first write, so the
    // writes cannot fail halfway with rows in two places.
    std::vector<TBlock*> Moved(From.size());
    std::vector<std::size_t> Chunks;
    for (std::size_t P = 0; P < From.size(); ++P) {
        Moved[P] = Get(static_cast<std::size_t>(From[P]));
        if (Moved[P] && (Chunks.empty() || Chunks.back() != (First + P) >> ChunkShift))
            Chunks.push_back((First + P) >> ChunkShift);
    }
    TFresh Fresh;
    Prepare(Fresh, Chunks);
    Install(Fresh);
    for (std::size_t P = 0; P < From.size(); ++P)
        Set(First + P, Moved[P]);
    Recount(First, End);
    Trim();
}

void TGridRowTable::Erase(std::size_t First, std::size_t Count)
{
    if (Count == 0 || First >= FExtent)
        return;
    const std::size_t Last = First + std::min(Count, FExtent - First);
    const std::size_t Gap = Last - First;
    const std::size_t OldExtent = FExtent;
    // The chunks the rows after the gap move into are had first; from then
    // on nothing can fail.
    PrepareShift(First, Last, OldExtent - Last);
    for (std::size_t R = NextStored(First); R < Last; R = NextStored(R + 1)) {
        TChunk& C = *FChunks[R >> ChunkShift];
        C.Rows[R & (ChunkRows - 1)].Clear();
        --C.Used;
    }
    Shift(First, Last, OldExtent - Last);
    Forget(OldExtent - Gap, OldExtent);
    FExtent = OldExtent - Gap;
    Recount(First, OldExtent);
    Trim();
}

void TGridRowTable::Move(std::size_t From, std::size_t To)
{
    if (From == To)
        return;
    TBlock* Moving = Get(From);
    // The chunks the rows move into are had first; from then on nothing
    // can fail. (A chunk had in vain is given back by Recount.)
    if (From < To)
        PrepareShift(From, From + 1, To - From);
    else
        PrepareShift(To + 1, To, From - To);
    if (Moving)
        HaveChunk(To >> ChunkShift);
    if (From < To)
        Shift(From, From + 1, To - From);
    else
        Shift(To + 1, To, From - To);
    Set(To, Moving);
    // Moving a row up from below the last stored row shifts that row down
    // by one: the extent may grow, and Trim finds where it really ends.
    FExtent = std::max(FExtent, std::max(From, To) + 1);
    Recount(std::min(From, To), std::max(From, To) + 1);
    Trim();
}

void TGridRowTable::EraseRows(const std::vector<int>& Rows, std::size_t Limit) { EraseRows(Rows, Limit, nullptr); }

void TGridRowTable::EraseRows(const std::vector<int>& Rows, std::size_t Limit, TGridRowCells* Taken)
{
    if (Rows.empty())
        return;
    const std::size_t First = static_cast<std::size_t>(Rows.front());
    // Rows past the extent hold nothing: nothing there moves.
    const std::size_t End = std::min(Limit, FExtent);
    if (First >= End)
        return;
    // The chunks that stored rows move into, had before anything changes.
    // Rows only move up: when every chunk from First's to the last row's
    // exists, none is missing and the rows need no walk for it.
    bool AllThere = ((End - 1) >> ChunkShift) < FChunks.size();
    for (std::size_t C = First >> ChunkShift; AllThere && C <= (End - 1) >> ChunkShift; ++C)
        AllThere = FChunks[C] != nullptr;
    std::vector<std::size_t> Chunks;
    std::size_t Listed = 0;
    for (std::size_t R = AllThere ? End : NextStored(First); R < End; R = NextStored(R + 1)) {
        while (Listed < Rows.size() && static_cast<std::size_t>(Rows[Listed]) < R)
            ++Listed;
        if (Listed < Rows.size() && static_cast<std::size_t>(Rows[Listed]) == R)
            continue;
        const std::size_t Chunk = (R - Listed) >> ChunkShift;
        if ((Chunk >= FChunks.size() || !FChunks[Chunk]) && (Chunks.empty() || Chunks.back() != Chunk))
            Chunks.push_back(Chunk);
    }
    TFresh Fresh;
    Prepare(Fresh, Chunks);
    Install(Fresh);
    // From here on nothing fails. One pass: a listed row's block goes (or
    // is taken), every other row pointer moves up, each once. A listed
    // row's place is written over by a row from below or forgotten after.
    // The chunks are looked up here rather than through Get and Set: a
    // filter moves a million rows this way. A missing target chunk only
    // ever receives empty rows (the chunks above saw to that).
    auto Chunk = [this](std::size_t Row) {
        const std::size_t C = Row >> ChunkShift;
        return C < FChunks.size() ? FChunks[C] : nullptr;
    };
    std::size_t W = First;
    Listed = 0;
    if (Taken) {
        // Without a branch on whether a row is listed (a filter lists every
        // other row or so, at random): each row's pointer is written both
        // to the next taken place and to the next place up, and only the
        // right count moves on. A place written in vain is written again
        // by a later row or forgotten after the pass.
        for (std::size_t R = First; R < End; ++R) {
            const TChunk* const Source = Chunk(R);
            TBlock* const Block = Source ? Source->Rows[R & (ChunkRows - 1)].FBlock : nullptr;
            const bool Hit = Listed < Rows.size() && static_cast<std::size_t>(Rows[Listed]) == R;
            if (Listed < Rows.size())
                Taken[Listed].FBlock = Block;
            if (TChunk* const Target = Chunk(W))
                Target->Rows[W & (ChunkRows - 1)].FBlock = Block;
            Listed += Hit;
            W += !Hit;
        }
        // The next taken place after the last listed row took only rows
        // that stay.
        if (Listed < Rows.size())
            Taken[Listed].FBlock = nullptr;
    } else {
        for (std::size_t R = First; R < End; ++R) {
            const TChunk* const Source = Chunk(R);
            TBlock* const Block = Source ? Source->Rows[R & (ChunkRows - 1)].FBlock : nullptr;
            if (Listed < Rows.size() && static_cast<std::size_t>(Rows[Listed]) == R) {
                TGridRowCells Cells;
                Cells.FBlock = Block;
                ++Listed;
                continue;
            }
            if (W != R)
                if (TChunk* const Target = Chunk(W))
                    Target->Rows[W & (ChunkRows - 1)].FBlock = Block;
            ++W;
        }
    }
    Forget(W, End);
    Recount(First, End);
    Trim();
}

std::size_t TGridRowTable::NextStored(std::size_t Row) const
{
    while (Row < FExtent) {
        const std::size_t Chunk = Row >> ChunkShift;
        if (Chunk >= FChunks.size())
            return FExtent;
        const TChunk* C = FChunks[Chunk];
        const std::size_t ChunkEnd = (Chunk + 1) << ChunkShift;
        if (C)
            for (; Row < ChunkEnd && Row < FExtent; ++Row)
                if (C->Rows[Row & (ChunkRows - 1)].FBlock)
                    return Row;
        Row = ChunkEnd;
    }
    return FExtent;
}

void TGridRowTable::Trim()
{
    while (FExtent > 0) {
        const std::size_t Chunk = (FExtent - 1) >> ChunkShift;
        const TChunk* C = Chunk < FChunks.size() ? FChunks[Chunk] : nullptr;
        if (!C) {
            FExtent = Chunk << ChunkShift;
            continue;
        }
        if (C->Rows[(FExtent - 1) & (ChunkRows - 1)].FBlock)
            break;
        --FExtent;
    }
    const std::size_t Chunks = (FExtent + ChunkRows - 1) >> ChunkShift;
    if (FChunks.size() > Chunks) {
        // Chunks past the extent hold no row; one left installed goes too.
        for (std::size_t Chunk = Chunks; Chunk < FChunks.size(); ++Chunk)
            delete FChunks[Chunk];
        FChunks.resize(Chunks);
        FChunks.shrink_to_fit();
    }
}

void TGridRowTable::Clear()
{
    // A chunk's rows free their blocks as the chunk goes.
    for (TChunk* C : FChunks)
        delete C;
    FChunks.clear();
    FChunks.shrink_to_fit();
    FExtent = 0;
}
