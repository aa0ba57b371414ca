#pragma once
// The cell storage of the string grid: a row's cells in one block of its
// own, and the table that maps row indexes onto those blocks.
//
// A row is a single pointer (empty rows hold none), so reordering rows moves
// 8 bytes a row and a row can be taken out of the grid and put back without
// copying a cell. The table is kept in chunks of rows, and a chunk with no
// stored row is not allocated: memory follows the rows that hold cells, not
// the index of the last one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class TObject;

// A stored cell of a row, by column. A cell takes 32 bytes: texts of up to
// 16 bytes are kept inside it, longer ones in a block of their own.
class TGridCell {
public:
    explicit TGridCell(int ACol) : Col(ACol) {}
    TGridCell(TGridCell&& Other) noexcept;
    TGridCell& operator=(TGridCell&& Other) noexcept;
    TGridCell(const TGridCell&) = delete;
    TGridCell& operator=(const TGridCell&) = delete;
    ~TGridCell() { FreeText(); }

    std::string_view Text() const { return std::string_view(FLength <= InlineBytes ? FInline : FHeap, FLength); }
    void SetText(std::string_view Value);

    // The column, then the text's length beside it: no padding.
    int Col = 0;

private:
    static constexpr std::uint32_t InlineBytes = 16;
    void FreeText();

    std::uint32_t FLength = 0;
    union {
        char FInline[InlineBytes] = {};
        char* FHeap;
    };

public:
    TObject* Object = nullptr;
};

// The cells of one row in column order, only those written, in one block
// that starts with its size and capacity. Owns the block; an empty row holds
// no block at all. Moving a row moves one pointer.
class TGridRowCells {
public:
    TGridRowCells() = default;
    TGridRowCells(TGridRowCells&& Other) noexcept : FBlock(Other.FBlock) { Other.FBlock = nullptr; }
    TGridRowCells& operator=(TGridRowCells&& Other) noexcept;
    TGridRowCells(const TGridRowCells&) = delete;
    TGridRowCells& operator=(const TGridRowCells&) = delete;
    ~TGridRowCells() { Clear(); }

    bool Empty() const { return FBlock == nullptr || FBlock->Size == 0; }
    std::size_t Size() const { return FBlock ? FBlock->Size : 0; }
    std::size_t Capacity() const { return FBlock ? FBlock->Capacity : 0; }
    TGridCell* begin() { return FBlock ? Cells() : nullptr; }
    TGridCell* end() { return FBlock ? Cells() + FBlock->Size : nullptr; }
    const TGridCell* begin() const { return FBlock ? Cells() : nullptr; }
    const TGridCell* end() const { return FBlock ? Cells() + FBlock->Size : nullptr; }
    TGridCell& Back() { return Cells()[FBlock->Size - 1]; }
    const TGridCell& Back() const { return Cells()[FBlock->Size - 1]; }
    // Where the first cell at or after column ACol is (end() when none).
    // Rows written left to right without gaps hold column c at index c:
    // that case needs no search.
    TGridCell* LowerBound(int ACol);
    const TGridCell* LowerBound(int ACol) const;
    // The cell of column ACol, nullptr when it is not stored.
    const TGridCell* Find(int ACol) const;
    TGridCell* Find(int ACol);
    // The cell of column ACol, stored (empty) first when it is not.
    TGridCell& Write(int ACol);
    // Room for at least Count cells in all.
    void Reserve(std::size_t Count);
    void PopBack();
    // Removes the cells at [First, Last).
    void Erase(TGridCell* First, TGridCell* Last);
    // Drops every cell and the block.
    void Clear();
    // The block, for reading ahead of a walk.
    const void* Data() const { return FBlock; }
    // Hands the block to the caller, who owns it from then on (the row then
    // holds none); Adopt makes a row of a block handed out so. A store that
    // keeps rows in a packed form of its own holds their blocks meanwhile.
    void* Release() noexcept
    {
        void* Block = FBlock;
        FBlock = nullptr;
        return Block;
    }
    static TGridRowCells Adopt(void* Block) noexcept
    {
        TGridRowCells Cells;
        Cells.FBlock = static_cast<TBlock*>(Block);
        return Cells;
    }

private:
    struct TBlock {
        std::uint32_t Size;
        std::uint32_t Capacity;
    };
    TGridCell* Cells() const { return reinterpret_cast<TGridCell*>(FBlock + 1); }
    TGridCell& InsertAt(std::size_t Index, int ACol);

    TBlock* FBlock = nullptr;

    friend class TGridRowTable;
};

// Row index -> the row's cells, for rows 0 .. Extent() - 1 (the rows after
// the last one that holds a cell are not kept). Rows live in chunks of
// ChunkRows entries; a chunk holding no cells is not allocated, so empty
// rows cost nothing and a cell at a high row index costs one chunk.
class TGridRowTable {
public:
    TGridRowTable() = default;
    TGridRowTable(const TGridRowTable&) = delete;
    TGridRowTable& operator=(const TGridRowTable&) = delete;
    ~TGridRowTable() { Clear(); }

    // One past the last row that holds cells (an upper bound while rows are
    // being emptied; Trim makes it exact).
    std::size_t Extent() const { return FExtent; }
    // The cells of row Row, nullptr when it holds none.
    const TGridRowCells* Find(std::size_t Row) const;
    TGridRowCells* Find(std::size_t Row);
    // Row Row's cells for writing a cell into them: the caller stores at
    // least one cell before the next call into the table. A row that held
    // none starts with room for Cells cells.
    TGridRowCells& ForWrite(std::size_t Row, std::size_t Cells = 1);
    // Drops the cells of row Row.
    void Release(std::size_t Row);
    // Takes the cells out of row Row, which is then empty.
    TGridRowCells Take(std::size_t Row);
    // Row Row holds Cells from now on (what it held is dropped). When the
    // memory for it cannot be had, the row and Cells stay as they were.
    void Put(std::size_t Row, TGridRowCells&& Cells);
    void Exchange(std::size_t Row1, std::size_t Row2);
    // Row First + P takes the cells of row From[P]; From is a permutation of
    // First .. First + From.size() - 1. Permute, Erase and Move get the
    // memory they need before moving a row: when it cannot be had they
    // throw with every row where it was.
    void Permute(std::size_t First, const std::vector<int>& From);
    // Drops rows [First, First + Count); the rows after them move up.
    void Erase(std::size_t First, std::size_t Count);
    // Moves row From to To; the rows between shift by one toward From.
    void Move(std::size_t From, std::size_t To);
    // Drops the rows listed (ascending, each once, below Limit) and moves
    // the other rows below Limit up past them in order; rows from Limit on
    // stay. The chunks the rows move into are had first: when they cannot
    // be, the table is as it was.
    void EraseRows(const std::vector<int>& Rows, std::size_t Limit);
    // As EraseRows, the cells of Rows[i] going to Taken[i] instead (Taken
    // null: dropped). Taken's rows must be empty.
    void EraseRows(const std::vector<int>& Rows, std::size_t Limit, TGridRowCells* Taken);
    // The first row at or after Row that holds cells; Extent() when none.
    std::size_t NextStored(std::size_t Row) const;
    // Calls Visit(Row, Cells) for each row that holds cells, in order.
    template <class TVisit>
    void ForEach(TVisit&& Visit)
    {
        for (std::size_t R = NextStored(0); R < FExtent; R = NextStored(R + 1))
            Visit(R, *Find(R));
    }
    // Shrinks Extent() to one past the last row with cells.
    void Trim();
    void Clear();

    static constexpr unsigned ChunkShift = 9;
    static constexpr std::size_t ChunkRows = std::size_t{1} << ChunkShift;

private:
    struct TChunk {
        std::size_t Used = 0;   // rows of the chunk that hold a block
        TGridRowCells Rows[ChunkRows];
    };
    using TBlock = TGridRowCells::TBlock;
    TBlock* Get(std::size_t Row) const;
    // Stores Block in row Row without touching what the row held; a null
    // Block into a missing chunk allocates nothing.
    void Set(std::size_t Row, TBlock* Block);
    // Recounts the used rows of the chunks over [First, Last) and frees
    // those left without any.
    void Recount(std::size_t First, std::size_t Last);
    void FreeChunkIfUnused(std::size_t Chunk);
    // Chunks allocated ahead of a change, by chunk index, and the number of
    // chunks the table lists then.
    struct TFresh {
        std::size_t Size = 0;
        std::vector<std::pair<std::size_t, std::unique_ptr<TChunk>>> Chunks;
    };
    // Allocates the missing chunks among Chunks into Fresh and the room to
    // list them; the table is not changed.
    void Prepare(TFresh& Fresh, const std::vector<std::size_t>& Chunks);
    // Puts the chunks of Fresh into the table.
    void Install(TFresh& Fresh) noexcept;
    // Chunk Chunk exists (allocated when missing; when it cannot be, the
    // table is as it was).
    void HaveChunk(std::size_t Chunk);
    // Has the chunks that Shift(To, From, Count) writes rows into.
    void PrepareShift(std::size_t To, std::size_t From, std::size_t Count);
    // Rows [To, To + Count) take the row pointers of [From, From + Count)
    // (the ranges may overlap), run by run; the source keeps its pointers
    // and the used counts are left to Recount.
    void Shift(std::size_t To, std::size_t From, std::size_t Count) noexcept;
    // Drops the row pointers of [First, Last) without freeing their blocks.
    void Forget(std::size_t First, std::size_t Last) noexcept;

    std::vector<TChunk*> FChunks;
    std::size_t FExtent = 0;
};
