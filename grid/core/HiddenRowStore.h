#pragma once
// The string grid's store of hidden rows, in ascending real-row order: for
// each row its cells (the very block of cells it had in the grid), its real
// index, its height, its column count and its modified mark.
//
// A hidden row costs one 64-bit record, the size of the grid's own entry
// for a shown row: the address of the row's cell block, with the low bits
// of the real index and the modified mark in address bits that are always
// zero (a block of cells is aligned as its cells are, to 8 bytes, and
// user-mode addresses of x64 Windows lie below 2^47). The high bits of the
// real index come from a short list of where each run of 2^19 real rows
// starts among the records. A height
// and a column count shared by every hidden row are kept once; rows that
// differ make the store keep them per row.
//
// The grid hands the store out as its list of hidden rows: Rows[K] is row
// K, reached as through a pointer (Rows[K]->Idx, Rows[K]->Items).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/GridRowStore.h"
#include "framework/Types.h"

class TObject;
class THiddenRowStore;
class THiddenRowRef;

// The cells of a hidden row: a text and an object reference per column, in
// column order, read and written in the store. Columns without a stored
// cell take nothing. A change that cannot get its memory leaves the cells
// as they were. An index outside 0 .. Count() - 1 raises EListError. Valid
// until rows are next hidden, shown or renumbered.
class THiddenCells {
public:
    int Count() const;
    String Strings(int Index) const;
    TObject* Objects(int Index) const;
    // Calls Visit with each stored object, in column order.
    void ForEachObject(void (*Visit)(TObject*)) const;
    void Put(int Index, const String& S);
    void PutObject(int Index, TObject* AObject);
    int Add(const String& S) { return AddObject(S, nullptr); }
    int AddObject(const String& S, TObject* AObject);
    void InsertObject(int Index, const String& S, TObject* AObject);
    void Delete(int Index);
    // The item at FromIndex moves to ToIndex, those between shift by one
    // toward FromIndex.
    void Move(int FromIndex, int ToIndex);
    // Drops the cells and the count.
    void Clear();

private:
    friend class TGridItem;
    THiddenCells(THiddenRowStore& Store, std::size_t Pos) : FStore(&Store), FPos(Pos) {}
    void Check(int Index) const;

    THiddenRowStore* FStore;
    std::size_t FPos;
};

class THiddenRowStore {
    struct TShape {
        int Height;
        int Count;
    };

public:
    THiddenRowStore() = default;
    THiddenRowStore(const THiddenRowStore&) = delete;
    THiddenRowStore& operator=(const THiddenRowStore&) = delete;
    THiddenRowStore(THiddenRowStore&& Other) noexcept;
    THiddenRowStore& operator=(THiddenRowStore&&) = delete;
    // Frees the rows' cells, not their objects.
    ~THiddenRowStore();

    // ---- The list of hidden rows
    std::size_t size() const { return FRecords.size(); }
    bool empty() const { return FRecords.empty(); }
    // Row Pos; its cells are writable (the list is the grid's view of rows
    // it holds).
    THiddenRowRef operator[](std::size_t Pos) const;
    class TIterator {
    public:
        THiddenRowRef operator*() const;
        TIterator& operator++()
        {
            ++FPos;
            return *this;
        }
        bool operator==(const TIterator& Other) const { return FPos == Other.FPos; }

    private:
        friend class THiddenRowStore;
        TIterator(const THiddenRowStore* Store, std::size_t Pos) : FStore(Store), FPos(Pos) {}
        const THiddenRowStore* FStore;
        std::size_t FPos;
    };
    TIterator begin() const { return TIterator(this, 0); }
    TIterator end() const { return TIterator(this, size()); }

    // ---- Row Pos's data
    int Idx(std::size_t Pos) const { return static_cast<int>((High(Pos) << LowBits) | (FRecords[Pos] & LowMask)); }
    int Height(std::size_t Pos) const { return FShapes.empty() ? FHeight : FShapes[Pos].Height; }
    int ColCount(std::size_t Pos) const { return FShapes.empty() ? FCount : FShapes[Pos].Count; }
    bool Modified(std::size_t Pos) const { return (FRecords[Pos] >> MarkBit) & 1; }
    // Row Pos takes real index Value (between its neighbours' indexes, else
    // EListError), height Value (the memory for the rows' own heights had
    // first when it differs from theirs) and the mark Value; a row that
    // cannot take the value is as it was.
    void PutIdx(std::size_t Pos, int Value);
    void PutHeight(std::size_t Pos, int Value);
    void PutModified(std::size_t Pos, bool Value) noexcept
    {
        FRecords[Pos] = (FRecords[Pos] & ~(std::uint64_t{1} << MarkBit)) | (static_cast<std::uint64_t>(Value) << MarkBit);
    }
    // The cell of column ACol, nullptr when none is stored; valid until the
    // row's cells next change.
    const TGridCell* Cell(std::size_t Pos, int ACol) const;
    // The row's cell block, for reading ahead of a walk.
    const void* CellData(std::size_t Pos) const { return BlockOf(FRecords[Pos]); }
    // Takes the row's cells out (the row then holds none) and puts cells
    // into it (what it held is dropped); neither allocates.
    TGridRowCells TakeCells(std::size_t Pos) noexcept;
    void PutCells(std::size_t Pos, TGridRowCells&& Cells) noexcept;
    // Runs Change on the row's cells, which go back into the row afterwards
    // whether Change finishes or throws.
    template <class TChange>
    void ChangeCells(std::size_t Pos, TChange Change)
    {
        struct TBack {
            THiddenRowStore& Store;
            std::size_t Pos;
            TGridRowCells Cells;
            ~TBack() { Store.PutCells(Pos, std::move(Cells)); }
        } Back{*this, Pos, TakeCells(Pos)};
        Change(Back.Cells);
    }
    // Columns Col .. Col + N - 1 leave every row that has them, with their
    // cells; the row's columns after them move down by as many. Gone is
    // called (and must not throw) with the object of each cell dropped,
    // once the cell is out of its row. A column count the rows share stays
    // shared; nothing is allocated.
    template <class TGone>
    void RemoveCols(int Col, int N, TGone Gone) noexcept
    {
        int SharedLost = 0;
        for (std::size_t Pos = 0; Pos < size(); ++Pos) {
            const int Lost = std::max(0, std::min(Col + N, ColCount(Pos)) - Col);
            if (Lost == 0)
                continue;
            ChangeCells(Pos, [&](TGridRowCells& Cells) {
                for (int C = Col + Lost - 1; C >= Col; --C)
                    if (TGridCell* Cell = Cells.Find(C)) {
                        TObject* const Object = Cell->Object;
                        Cells.Erase(Cell, Cell + 1);
                        if (Object)
                            Gone(Object);
                    }
                ShiftCells(Cells, Col, -Lost);
            });
            if (FShapes.empty())
                SharedLost = Lost;
            else
                FShapes[Pos].Count -= Lost;
        }
        FCount -= SharedLost;
    }
    // Every row that has Col columns or more takes N empty columns at Col;
    // a column count the rows share stays shared; nothing is allocated.
    void InsertCols(int Col, int N) noexcept;
    // Has the memory for row Pos to take Count columns (the rows' own
    // heights and counts, when they shared them till then); SetColCount
    // then gives them to it.
    void ReadyColCount(std::size_t Pos, int Count);
    void SetColCount(std::size_t Pos, int Count) noexcept;

    // ---- Finding rows
    // The position of the first row whose real index is Row or more.
    std::size_t LowerBound(int Row) const;
    // The position of real row Row; size() when it is not hidden.
    std::size_t Find(int Row) const;
    // The real row at display row ARow: ARow plus the hidden rows up to it.
    int DisplayToReal(int ARow) const;

    // ---- Hiding and showing
    // Rows about to be hidden: real rows Real (ascending, none of them
    // hidden yet), each with the height Heights[i] (no Heights: Height),
    // Count columns and the modified mark Marks[i] (no Marks: none).
    struct TNewRows {
        const std::vector<int>& Real;
        const std::vector<int>* Heights;
        int Height;
        int Count;
        const std::vector<char>* Marks;
    };
    // The memory a merge of new rows needs, had before anything changes.
    class TRoom {
        friend class THiddenRowStore;
        std::vector<std::uint64_t> Records;
        std::vector<std::size_t> Spans;
        std::vector<TShape> Shapes;
        // Whether the rows have their own heights and counts from then on;
        // else every row's are Height and the new rows' count.
        bool OwnShapes = false;
        int Height = 0;
    };
    TRoom Prepare(const TNewRows& Rows) const;
    // Adds the rows with the cells Cells[i] (taken), merged in real-row
    // order into the room had by Prepare for them; allocates nothing.
    void Merge(const TNewRows& Rows, TGridRowCells* Cells, TRoom&& Room) noexcept;
    // Rows First .. Last - 1 leave the store into a store of their own,
    // with their cells.
    THiddenRowStore Split(std::size_t First, std::size_t Last);
    // Drops rows First .. Last - 1 with their cells (not their objects).
    void Erase(std::size_t First, std::size_t Last) noexcept;
    // Drops every row with its cells (not their objects) and the memory
    // that held them.
    void Clear() noexcept;
    // The memory a renumbering needs, had before anything changes.
    class TRenumberRoom {
        friend class THiddenRowStore;
        std::vector<std::size_t> Spans;
    };
    // Has the room for Renumber(Room, Renumbered) while the rows are as
    // they will be renumbered from; callers ask for it before they change
    // any row, so that the renumbering itself cannot fail.
    template <class TRenumbered>
    TRenumberRoom PrepareRenumber(TRenumbered Renumbered) const
    {
        TRenumberRoom Room;
        if (empty())
            return Room;
        const int Last = Renumbered(Idx(size() - 1));
        if (Last < 0)
            Fail("a hidden row renumbered below row 0");
        Room.Spans.reserve(SpanCount(Last));
        return Room;
    }
    // Gives each row the real index Renumbered(its index), a function of
    // the index alone (asked of the last row first) that keeps the rows in
    // ascending order, in the room PrepareRenumber had for it; allocates
    // nothing.
    template <class TRenumbered>
    void Renumber(TRenumberRoom& Room, TRenumbered Renumbered) noexcept
    {
        if (empty())
            return;
        // Room had for another renumbering, or for the rows as they were
        // before some were hidden or shown, is a fault of the caller.
        if (Room.Spans.capacity() < SpanCount(Renumbered(Idx(size() - 1))))
            Fail("a renumbering of hidden rows without the room had for it");
        Room.Spans.clear();
        for (std::size_t K = 0; K < size(); ++K)
            SetIdx(Room.Spans, K, Renumbered(Idx(K)));
        FSpans.swap(Room.Spans);
    }

private:
    // A record: the block's address less its alignment's zero bits,
    // shifted up by TagBits; the modified mark; the index's low bits.
#if defined(__x86_64__)
    static constexpr unsigned AlignBits = 3;
    static constexpr unsigned AddressBits = 47;
#elif defined(__i386__)
    static constexpr unsigned AlignBits = 0;
    static constexpr unsigned AddressBits = 32;
#else
#error "the hidden-row records know the address space of x86 and x64 Windows only"
#endif
    static_assert(alignof(TGridCell) >= (1u << AlignBits), "a block of cells is aligned as its cells are");
    static constexpr unsigned LowBits = 19;
    static constexpr unsigned MarkBit = LowBits;
    static constexpr unsigned TagBits = LowBits + 1;
    static_assert(AddressBits - AlignBits + TagBits <= 64, "a block's address and the tags fit a record");
    static constexpr std::uint64_t LowMask = (std::uint64_t{1} << LowBits) - 1;

    static void* BlockOf(std::uint64_t Record)
    {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Record >> TagBits) << AlignBits);
    }
    static std::uint64_t WithBlock(std::uint64_t Record, void* Block)
    {
        // A block the record cannot hold would come back as another
        // address: that ends the program here rather than later.
        const auto Address = reinterpret_cast<std::uintptr_t>(Block);
        if ((Address & ((std::uintptr_t{1} << AlignBits) - 1)) != 0)
            Fail("a block of cells not aligned as its cells");
        if constexpr (AddressBits < sizeof(std::uintptr_t) * 8) {
            if ((Address >> AddressBits) != 0)
                Fail("a block of cells above the address space the records hold");
        }
        return (Record & ((std::uint64_t{1} << TagBits) - 1))
            | (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Block) >> AlignBits) << TagBits);
    }
    static std::uint64_t MakeRecord(int Idx, bool Mark, void* Block)
    {
        return WithBlock((static_cast<std::uint64_t>(Mark) << MarkBit) | (static_cast<std::uint64_t>(Idx) & LowMask),
                         Block);
    }
    // Ends the program with Why: a fault of the program's own that the
    // store cannot go on from (checked in every build, not by assert).
    [[noreturn]] static void Fail(const char* Why) noexcept;
    // The entries the list of run starts has when the last index is Last.
    static std::size_t SpanCount(int Last) { return (static_cast<std::size_t>(Last) >> LowBits) + 1; }
    // The cells of column Col and after move by Delta columns.
    static void ShiftCells(TGridRowCells& Cells, int Col, int Delta) noexcept;
    // Row Pos's run of 2^LowBits real rows.
    std::uint64_t High(std::size_t Pos) const;
    // Drops rows First .. Last - 1, leaving their cells to whoever took them.
    void DropRecords(std::size_t First, std::size_t Last) noexcept;
    // Row Pos takes real index Value, Spans (room had) the runs up to it;
    // the rows are rewritten in order.
    void SetIdx(std::vector<std::size_t>& Spans, std::size_t Pos, int Value) noexcept;

    std::vector<std::uint64_t> FRecords;
    // Spans[H]: the position of the first row of real index H << LowBits or
    // more (an entry for each run up to the last row's).
    std::vector<std::size_t> FSpans;
    // The rows' heights and column counts when they differ; else all rows
    // have FHeight and FCount.
    std::vector<TShape> FShapes;
    int FHeight = 0;
    int FCount = 0;
};

// A field of a hidden row read as an int and written through to the store
// (Item->Idx = 7): Read and Write are the store's.
template <int (THiddenRowStore::*Read)(std::size_t) const, void (THiddenRowStore::*Write)(std::size_t, int)>
class THiddenRowField {
public:
    operator int() const { return (FStore->*Read)(FPos); }
    THiddenRowField& operator=(int Value)
    {
        (FStore->*Write)(FPos, Value);
        return *this;
    }
    // One field written from another writes the value, as ints do.
    THiddenRowField& operator=(const THiddenRowField& Other) { return *this = static_cast<int>(Other); }
    THiddenRowField(const THiddenRowField&) = default;

private:
    friend class TGridItem;
    THiddenRowField(THiddenRowStore& Store, std::size_t Pos) : FStore(&Store), FPos(Pos) {}
    THiddenRowStore* FStore;
    std::size_t FPos;
};

// One hidden row: its real index, its height when it was hidden, its
// cells, and whether it was marked modified when it was hidden (the mark
// comes back with the row). The index, the height and the mark are read
// from the store and written to it: the row comes back where its index
// says, with that height and mark.
class TGridItem {
public:
    // Writing an index that would put the row before a hidden row of a
    // lower index, or after one of a higher one, or below 0, raises
    // EListError and leaves the row as it was (the rows stay in order; the
    // row is not moved among them).
    THiddenRowField<&THiddenRowStore::Idx, &THiddenRowStore::PutIdx> Idx;
    // A height written that differs from the other rows' makes the store
    // keep the rows' heights per row; when that memory cannot be had, the
    // height is as it was.
    THiddenRowField<&THiddenRowStore::Height, &THiddenRowStore::PutHeight> Height;
    THiddenCells Items;
    bool Modified() const;
    void SetModified(bool Value);

    TGridItem(const TGridItem&) = default;
    // A row looked up stays that row.
    TGridItem& operator=(const TGridItem&) = delete;

private:
    friend class THiddenRowStore;
    TGridItem(THiddenRowStore& Store, std::size_t Pos);
};

// A hidden row reached as through a pointer (Ref->Idx, *Ref); a null one
// names no row.
class THiddenRowRef {
public:
    THiddenRowRef() = default;
    explicit THiddenRowRef(const TGridItem& Item) : FItem(Item) {}
    TGridItem* operator->() const { return &*FItem; }
    TGridItem operator*() const { return *FItem; }
    explicit operator bool() const { return FItem.has_value(); }
    bool operator==(std::nullptr_t) const { return !FItem; }

private:
    // The cells stay writable through a reference held as const, as
    // through a pointer.
    mutable std::optional<TGridItem> FItem;
};

inline THiddenRowRef THiddenRowStore::TIterator::operator*() const { return (*FStore)[FPos]; }
