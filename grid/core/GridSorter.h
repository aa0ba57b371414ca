#pragma once
// The grid's sorter: comparing cells and rows by the sort settings, sorting
// the normal rows (by one column or by the sort index list), the rows inside
// each node and putting the first order back (GridSorter.cpp). It owns the
// state of a running sort (the kept keys, the places of set-aside merges)
// and the lists that say how to sort: the sort index list (the columns of
// an indexed sort, each with its direction) and the columns whose equal
// runs are merged after a sort. It reaches the grid through its public
// members and the grid's core host.
// The grid's sorting members forward to it; it moves rows through the grid's
// SwapRows, so that a grid class of a program that overrides it sees every
// exchange.

#include <memory>
#include <vector>

class TProStringGrid;
class IGridCoreHost;
class TIntList;
class TSortIndexList;

class TGridSorter {
public:
    TGridSorter(TProStringGrid& AGrid, IGridCoreHost& AHost);
    ~TGridSorter();
    TGridSorter(const TGridSorter&) = delete;
    TGridSorter& operator=(const TGridSorter&) = delete;

    // Sorts the normal rows by the sort column (Indexed: by the sort index
    // list), then makes current the row the current one went to (or keeps
    // the current row, as the navigation settings say).
    void SortRows(bool Indexed);
    // Sorts the rows of each expanded node of three rows or more.
    void SortNodeGroups(bool Indexed);
    // Puts every row back where it stood before the first sort of the
    // series; does nothing once the rows changed since.
    void RestoreRowOrder();
    // Exchanges two rows with everything that travels with a row.
    void SwapRows(int ARow1, int ARow2);
    // -1, 0 or 1: where row ARow1's cell sorts against row ARow2's in ACol.
    int CompareCells(int ACol, int ARow1, bool Descending, int ARow2);
    int CompareRows(int ACol, int ARow1, int ARow2);
    int CompareRowsIndexed(int Depth, int ARow1, int ARow2);

    // The columns of an indexed sort (SortRowsIndexed), in order.
    TSortIndexList* SortIndexes() const { return FSortIndexes.get(); }
    // The columns whose runs of equal cells are merged; a change splits
    // every column's merges and merges the listed columns again.
    TIntList* MergedColumns() const { return FMergedColumns.get(); }
    // The working copy of the row order that putting the first order back
    // sorts.
    TIntList* RowOrderWork() const { return FRowOrderWork.get(); }

private:
    struct TSortKeyCache;
    struct TFastSortColumn;
    struct TSortFrame;
    struct TSortMerges;
    void QuickSortRows(int ACol, int Lo, int Hi);
    void QuickSortRowsIndexed(int Depth, int Lo, int Hi);
    void QuickSortRowOrder(int Lo, int Hi);
    void SortRangeIndexed(int Lo, int Hi);
    void CopyPivotRow(int FromRow, int ToRow);
    bool CanSortByIndex() const;
    bool PrepareFastSortColumn(int ACol, int Lo, int Hi, TFastSortColumn& Out);
    void ApplyRowPermutation(const std::vector<int>& Perm, int Lo, int Hi);

    TProStringGrid& G;
    IGridCoreHost& Host;
    std::unique_ptr<TSortIndexList> FSortIndexes;
    std::unique_ptr<TIntList> FMergedColumns;
    std::unique_ptr<TIntList> FRowOrderWork;
    // The formats and key cache of the running sort, owned by the sort
    // frame (null outside a sort).
    TSortKeyCache* FSortKeys = nullptr;
    // Where the rows of the running sort came from, kept by SwapRows while
    // merges are set aside (owned by them; null otherwise).
    std::vector<int>* FSortPlaces = nullptr;
    int FSortSign = 1;
};
