// Tree nodes: the grid's node members hand over to the nodes part
// (GridNodes.cpp); inserting and removing one row by its real index, which
// node editing uses, is the grid's own.

#include "grid/core/ProGrid.h"

void TProStringGrid::InsertOneRow(int ARow)
{
    // The insertion renumbers the hidden rows after it itself.
    InsertRows(RealToDisplayRow(ARow), 1);
}

void TProStringGrid::RemoveOneRow(int ARow)
{
    RemoveRows(RealToDisplayRow(ARow), 1);
    FRowSteps->RowsRemoved(1);
}
