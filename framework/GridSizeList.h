#pragma once
// The widths of a grid's columns or the heights of its rows: one size per
// index, kept in chunks, where a chunk whose sizes all equal the fill size
// (the default) is not allocated. A grid of the largest counts with default
// sizes then costs a few pointers, not four bytes a row.

#include <cstddef>
#include <memory>
#include <vector>

class TGridSizeList {
public:
    // A writable entry: reads the size, and a write stores it (allocating
    // its chunk only for a size other than the fill size).
    class TRef {
    public:
        TRef(TGridSizeList& List, std::size_t Index) : FList(List), FIndex(Index) {}
        operator int() const { return FList.Get(FIndex); }
        TRef& operator=(int Value)
        {
            FList.Set(FIndex, Value);
            return *this;
        }

    private:
        TGridSizeList& FList;
        std::size_t FIndex;
    };

    std::size_t size() const { return FSize; }
    int operator[](std::size_t Index) const { return Get(Index); }
    TRef operator[](std::size_t Index) { return TRef(*this, Index); }
    int Get(std::size_t Index) const
    {
        const std::size_t Chunk = Index >> ChunkShift;
        return Chunk < FChunks.size() && FChunks[Chunk] ? FChunks[Chunk]->Sizes[Index & (ChunkSize - 1)] : FFill;
    }
    void Set(std::size_t Index, int Value);
    // Count entries of Value: every entry is Value from now on.
    void assign(std::size_t Count, int Value);
    // Every entry is Value, the count unchanged.
    void Fill(int Value) { assign(FSize, Value); }
    // Entries added at the end are Value.
    void resize(std::size_t Count, int Value);
    void push_back(int Value) { resize(FSize + 1, Value); }
    // Removes Count entries at First; those after them move up.
    void Erase(std::size_t First, std::size_t Count);
    // Moves the entry at From to To; those between shift toward From.
    void Move(std::size_t From, std::size_t To);
    // The number of entries in [First, First + Count) other than Value.
    std::size_t CountOther(std::size_t First, std::size_t Count, int Value) const;

private:
    static constexpr unsigned ChunkShift = 9;
    static constexpr std::size_t ChunkSize = std::size_t{1} << ChunkShift;
    // A chunk counts its entries other than the fill size, so that a size
    // set back to the default frees an emptied chunk without reading it.
    struct TChunk {
        std::size_t Custom;
        int Sizes[ChunkSize];
    };
    bool Dense() const;
    // A chunk at Chunk holding the fill size everywhere.
    TChunk& MakeChunk(std::size_t Chunk);
    // The entries of [First, First + Count) other than the fill size.
    std::size_t Custom(const int* First, std::size_t Count) const;
    // Frees chunk Chunk when it holds only the fill size.
    void FreeIfFill(std::size_t Chunk);
    // Entries [To, To + Count) take the sizes of [From, From + Count); the
    // ranges may overlap.
    void Shift(std::size_t To, std::size_t From, std::size_t Count);

    std::vector<std::unique_ptr<TChunk>> FChunks;
    std::size_t FSize = 0;
    int FFill = 0;
};
