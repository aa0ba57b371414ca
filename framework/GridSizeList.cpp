// Column widths and row heights, chunked: see GridSizeList.h.
#include "framework/GridSizeList.h"

#include "framework/ChunkRuns.h"

#include <algorithm>
#include <cstring>

void TGridSizeList::Set(std::size_t Index, int Value)
{
    const std::size_t Chunk = Index >> ChunkShift;
    if (Chunk >= FChunks.size() || !FChunks[Chunk]) {
        if (Value == FFill)
            return;
        if (Chunk >= FChunks.size())
            FChunks.resize(Chunk + 1);
        FChunks[Chunk] = std::make_unique<int[]>(ChunkSize);
        std::fill_n(FChunks[Chunk].get(), ChunkSize, FFill);
    }
    int& Entry = FChunks[Chunk][Index & (ChunkSize - 1)];
    const bool BackToFill = Value == FFill && Entry != FFill;
    Entry = Value;
    if (BackToFill)
        FreeIfFill(Chunk);
}

void TGridSizeList::FreeIfFill(std::size_t Chunk)
{
    // A chunk that holds only the fill size reads the same without memory.
    if (Chunk < FChunks.size() && FChunks[Chunk] &&
        std::all_of(FChunks[Chunk].get(), FChunks[Chunk].get() + ChunkSize, [this](int V) { return V == FFill; }))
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
        const int* Source = SrcChunk < FChunks.size() && FChunks[SrcChunk] ? FChunks[SrcChunk].get() + (Src & (ChunkSize - 1)) : nullptr;
        const bool HasDest = DestChunk < FChunks.size() && FChunks[DestChunk];
        if (!HasDest && !Source)
            return;
        if (!HasDest) {
            if (std::all_of(Source, Source + Run, [this](int V) { return V == FFill; }))
                return;
            if (DestChunk >= FChunks.size())
                FChunks.resize(DestChunk + 1);
            FChunks[DestChunk] = std::make_unique<int[]>(ChunkSize);
            std::fill_n(FChunks[DestChunk].get(), ChunkSize, FFill);
        }
        int* Target = FChunks[DestChunk].get() + (Dest & (ChunkSize - 1));
        if (Source)
            std::memmove(Target, Source, Run * sizeof(int));
        else
            std::fill_n(Target, Run, FFill);
    });
}

bool TGridSizeList::Dense() const
{
    return std::any_of(FChunks.begin(), FChunks.end(), [](const std::unique_ptr<int[]>& C) { return C != nullptr; });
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
            FChunks[I >> ChunkShift][I & (ChunkSize - 1)] = FFill;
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
