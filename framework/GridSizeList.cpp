// Column widths and row heights, chunked: see GridSizeList.h.
#include "framework/GridSizeList.h"

#include <algorithm>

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
    FChunks[Chunk][Index & (ChunkSize - 1)] = Value;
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
    if (Dense())
        for (std::size_t I = First; I + Count < FSize; ++I)
            Set(I, Get(I + Count));
    resize(FSize - Count, FFill);
}

void TGridSizeList::Move(std::size_t From, std::size_t To)
{
    if (From == To || !Dense())
        return;
    const int Moving = Get(From);
    if (From < To)
        for (std::size_t I = From; I < To; ++I)
            Set(I, Get(I + 1));
    else
        for (std::size_t I = From; I > To; --I)
            Set(I, Get(I - 1));
    Set(To, Moving);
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
