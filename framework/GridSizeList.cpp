// Column widths and row heights, chunked: see GridSizeList.h.
#include "framework/GridSizeList.h"

#include "framework/ChunkRuns.h"

#include <algorithm>
#include <cstring>

TGridSizeList::TChunk& TGridSizeList::MakeChunk(std::size_t Chunk)
{
    if (Chunk >= FChunks.size())
        FChunks.resize(Chunk + 1);
    auto Fresh = std::make_unique<TChunk>();
    Fresh->Custom = 0;
    std::fill_n(Fresh->Sizes, ChunkSize, FFill);
    FChunks[Chunk] = std::move(Fresh);
    return *FChunks[Chunk];
}

std::size_t TGridSizeList::Custom(const int* First, std::size_t Count) const
{
    return static_cast<std::size_t>(std::count_if(First, First + Count, [this](int V) { return V != FFill; }));
}

void TGridSizeList::Set(std::size_t Index, int Value)
{
    const std::size_t Chunk = Index >> ChunkShift;
    if (Chunk >= FChunks.size() || !FChunks[Chunk]) {
        if (Value == FFill)
            return;
        MakeChunk(Chunk);
    }
    TChunk& Part = *FChunks[Chunk];
    int& Entry = Part.Sizes[Index & (ChunkSize - 1)];
    Part.Custom += static_cast<std::size_t>(Value != FFill) - static_cast<std::size_t>(Entry != FFill);
    Entry = Value;
    if (Part.Custom == 0)
        FChunks[Chunk].reset();
}

void TGridSizeList::FreeIfFill(std::size_t Chunk)
{
    // A chunk that holds only the fill size reads the same without memory.
    if (Chunk < FChunks.size() && FChunks[Chunk] && FChunks[Chunk]->Custom == 0)
        FChunks[Chunk].reset();
}

void TGridSizeList::Shift(std::size_t To, std::size_t From, std::size_t Count)
{
    // Entries move a run at a time, a run lying within one source and one
    // target chunk; runs between missing chunks cost nothing. Runs go in
    // the direction that reads every entry before it is written.
    ForEachChunkRun(To, From, Count, ChunkSize, [this](std::size_t Dest, std::size_t Src, std::size_t Run) {
        const std::size_t DestChunk = Dest >> ChunkShift;
        const std::size_t SrcChunk = Src >> ChunkShift;
        const int* Source = SrcChunk < FChunks.size() && FChunks[SrcChunk] ? FChunks[SrcChunk]->Sizes + (Src & (ChunkSize - 1)) : nullptr;
        const bool HasDest = DestChunk < FChunks.size() && FChunks[DestChunk];
        if (!HasDest && !Source)
            return;
        const std::size_t Incoming = Source ? Custom(Source, Run) : 0;
        if (!HasDest) {
            if (Incoming == 0)
                return;
            MakeChunk(DestChunk);
        }
        // The target's count loses what the run overwrites and gains what
        // it brings (counted before the move: the ranges may overlap).
        TChunk& Target = *FChunks[DestChunk];
        int* At = Target.Sizes + (Dest & (ChunkSize - 1));
        Target.Custom = Target.Custom - Custom(At, Run) + Incoming;
        if (Source)
            std::memmove(At, Source, Run * sizeof(int));
        else
            std::fill_n(At, Run, FFill);
    });
}

bool TGridSizeList::Dense() const
{
    return std::any_of(FChunks.begin(), FChunks.end(), [](const std::unique_ptr<TChunk>& C) { return C != nullptr; });
}

void TGridSizeList::assign(std::size_t Count, int Value)
{
    FChunks.clear();
    FChunks.shrink_to_fit();
    FSize = Count;
    FFill = Value;
}

void TGridSizeList::resize(std::size_t Count, int Value)
{
    if (Count < FSize) {
        // The entries that leave read the fill size again, so that a later
        // growth finds them as new.
        for (std::size_t I = Count; I < FSize && (I >> ChunkShift) < FChunks.size(); ++I) {
            if (!FChunks[I >> ChunkShift]) {
                I = ((I >> ChunkShift) + 1) * ChunkSize - 1;
                continue;
            }
            Set(I, FFill);
        }
        FChunks.resize(std::min(FChunks.size(), (Count + ChunkSize - 1) >> ChunkShift));
        FSize = Count;
        return;
    }
    const std::size_t Old = FSize;
    FSize = Count;
    if (Value != FFill)
        for (std::size_t I = Old; I < Count; ++I)
            Set(I, Value);
}

void TGridSizeList::Erase(std::size_t First, std::size_t Count)
{
    Count = std::min(Count, FSize - std::min(First, FSize));
    if (Count == 0)
        return;
    if (Dense()) {
        Shift(First, First + Count, FSize - First - Count);
        for (std::size_t Chunk = First >> ChunkShift; Chunk < FChunks.size(); ++Chunk)
            FreeIfFill(Chunk);
    }
    resize(FSize - Count, FFill);
}

void TGridSizeList::Move(std::size_t From, std::size_t To)
{
    if (From == To || !Dense())
        return;
    const int Moving = Get(From);
    if (From < To)
        Shift(From, From + 1, To - From);
    else
        Shift(To + 1, To, From - To);
    Set(To, Moving);
    for (std::size_t Chunk = std::min(From, To) >> ChunkShift; Chunk <= std::max(From, To) >> ChunkShift; ++Chunk)
        FreeIfFill(Chunk);
}

std::size_t TGridSizeList::CountOther(std::size_t First, std::size_t Count, int Value) const
{
    if (Value == FFill && !Dense())
        return 0;
    std::size_t N = 0;
    for (std::size_t I = First; I < First + Count && I < FSize; ++I)
        N += Get(I) != Value;
    return N;
}
