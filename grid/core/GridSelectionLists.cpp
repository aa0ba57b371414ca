// The selection lists part: keeping a row in or out of the disjunct row
// list (GridSelectionLists.h).

#include "grid/core/GridSelectionLists.h"

TGridSelectionLists::TGridSelectionLists() : FSelectedCells(0, 0), FSelectedRows(0, 0) {}

void TGridSelectionLists::SetRowListed(int ARow, bool Listed)
{
    if (Listed) {
        if (!FSelectedRows.HasValue(ARow))
            FSelectedRows.Add(ARow);
        return;
    }
    const int I = FSelectedRows.IndexOf(ARow);
    if (I >= 0)
        FSelectedRows.Delete(I);
}
