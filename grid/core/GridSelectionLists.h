#pragma once
// The grid's selection lists part: the cells picked one by one with disjunct
// cell selection (each as row * 65536 + column of its base cell) and the
// real rows picked one by one with disjunct row selection, in the order they
// were picked, and the current row the row-update event reported last, so
// that each change of the current row is reported once. It owns the lists
// and needs nothing of the grid: the grid's selection members keep the row
// list beside the rows' selected flags, the keyboard part fills and empties
// the cell list, the mouse part empties it and painting reads it (GridSelectionLists.cpp).

#include "grid/core/ProObj.h"

class TGridSelectionLists {
public:
    TGridSelectionLists();
    TGridSelectionLists(const TGridSelectionLists&) = delete;
    TGridSelectionLists& operator=(const TGridSelectionLists&) = delete;

    TIntList* SelectedCells() { return &FSelectedCells; }
    TIntList* SelectedRows() { return &FSelectedRows; }
    // Puts the real row ARow on the selected rows' list (once) or takes it off.
    void SetRowListed(int ARow, bool Listed);

    // The row last reported (-1: none yet, or forgotten so that the next
    // current row is reported whatever it is).
    int LastReportedRow() const { return FLastReportedRow; }
    void SetLastReportedRow(int ARow) { FLastReportedRow = ARow; }

private:
    TIntList FSelectedCells;
    TIntList FSelectedRows;
    int FLastReportedRow = -1;
};
