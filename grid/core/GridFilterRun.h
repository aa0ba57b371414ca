#pragma once
// The grid's filter run part: what filtering keeps beside the filter's
// conditions (GridFilterRun.cpp): the fixed rows the grid had when the
// filter went on, which switching it off puts back, and, while ApplyFilter
// runs, the conditions it read once for all rows, which MatchFilterRow then
// uses instead of reading each again; and whether a column's stored texts
// are what ReadCellText shows, so that a run may read them where they lie.
// It reaches the grid through its public members; the grid's filtering
// members use it.

#include <vector>

class TProStringGrid;
class TCompiledCondition;

class TGridFilterRun {
public:
    explicit TGridFilterRun(TProStringGrid& AGrid) : G(AGrid) {}
    TGridFilterRun(const TGridFilterRun&) = delete;
    TGridFilterRun& operator=(const TGridFilterRun&) = delete;

    // Whether ReadCellText gives the stored text of column ACol's cells as
    // it is.
    bool StoredTextIsShown(int ACol) const;
    // The fixed rows when the filter went on.
    int FixedRowsBefore() const { return FFixedRows; }
    void SetFixedRowsBefore(int Value) { FFixedRows = Value; }
    // The running ApplyFilter's conditions, one for each of the filter's
    // (null outside a run, or when they could not all be read).
    const std::vector<TCompiledCondition>* Conditions() const { return FConditions; }
    void SetConditions(const std::vector<TCompiledCondition>* Value) { FConditions = Value; }

private:
    TProStringGrid& G;
    int FFixedRows = 0;
    const std::vector<TCompiledCondition>* FConditions = nullptr;
};
