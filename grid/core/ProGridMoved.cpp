// TProStringGrid: the bookkeeping after a column or row was moved by the
// base grid (a header drag or code): the column order, the column flags of
// hidden columns, the cells of hidden rows, the sort column and
// sort indexes, and the floating footer.
#include <algorithm>
#include <vector>

#include "grid/core/FloatingFooter.h"
#include "grid/core/GridSorter.h"
#include "grid/core/ProGrid.h"

namespace {

template <class T>
void MoveEntry(T* Items, int Count, int From, int To)
{
    if (From < 0 || To < 0 || From >= Count || To >= Count || From == To)
        return;
    if (From < To)
        std::rotate(Items + From, Items + From + 1, Items + To + 1);
    else
        std::rotate(Items + To, Items + From, Items + From + 1);
}

} // namespace

void TProStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    const int F = DisplayToRealCol(FromIndex);
    const int T = DisplayToRealCol(ToIndex);
    if (F < FColumnOrder->Count() && T < FColumnOrder->Count()) {
        const int Entry = FColumnOrder->GetInteger(F);
        FColumnOrder->Delete(F);
        FColumnOrder->InsertInteger(T, Entry);
    }
    // The base grid has moved the width and the current cell already.
    if (EnhRowColMove) {
        if (FHiddenColCount > 0) {
            const int All = std::min(AllColCount(), 512);
            MoveEntry(FColumnVisible, All, F, T);
        }
        DragDropLink().SetMovedByDrag(true);
    }
    if (FHiddenColCount > 0)
        TBaseGrid::ColumnMoved(F, T);
    else
        TBaseGrid::ColumnMoved(FromIndex, ToIndex);
    // Hidden rows keep their cells apart: their texts move with the column.
    for (const THiddenRowRef& Item : FHiddenRows) {
        THiddenCells& Cells = Item->Items;
        if (FromIndex < Cells.Count() && ToIndex < Cells.Count() && FromIndex != ToIndex)
            Cells.Move(FromIndex, ToIndex);
    }
    if (FSortSettings)
        FSortSettings->Column = MovedIndex(FSortSettings->Column, F, T);
    if (FSortSettings && FSortSettings->IndexShow) {
        TSortIndexList* Indexes = FSorter->SortIndexes();
        for (int I = 0; I < Indexes->Count(); ++I) {
            const unsigned V = static_cast<unsigned>(Indexes->GetInteger(I));
            const int Column = static_cast<int>(V & 0xFFFFu);
            const unsigned Moved = (V & ~0xFFFFu) | (static_cast<unsigned>(MovedIndex(Column, F, T)) & 0xFFFFu);
            if (Moved != V)
                Indexes->SetInteger(I, static_cast<int>(Moved));
        }
    }
    if (FFloatingFooter && FFloatingFooter->Visible())
        RepaintFloatingFooter();
}

void TProStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    // The base grid has moved the heights already, so OnRowMoved sees them.
    // A fixed last row under a visible floating footer never takes a row.
    const bool FixedLastRow = FFloatingFooter && FFloatingFooter->Visible()
                              && FFloatingFooter->FooterStyle() == fsFixedLastRow;
    if (FixedLastRow && RowCount() == ToIndex + 1) {
        // The heights were moved before; they go back.
        std::vector<int> Heights;
        const int Lo = std::min(FromIndex, ToIndex);
        const int Hi = std::max(FromIndex, ToIndex);
        for (int R = Lo; R <= Hi; ++R)
            Heights.push_back(RowHeights(R));
        MoveEntry(Heights.data(), static_cast<int>(Heights.size()), ToIndex - Lo, FromIndex - Lo);
        for (int R = Lo; R <= Hi; ++R)
            SetRowHeights(R, Heights[static_cast<std::size_t>(R - Lo)]);
        return;
    }
    if (EnhRowColMove)
        DragDropLink().SetMovedByDrag(true);
    TBaseGrid::RowMoved(FromIndex, ToIndex);
}
