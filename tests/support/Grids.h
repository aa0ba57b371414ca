#pragma once
// String grids for the grid's tests. Without a window, of a given size: what
// the model tests (cells, types, selection, sorting, painting model, streams
// and CSV) start from, as model operations need no window. On a form: what
// the painting and window tests start from.

#include <memory>

#include "grid/core/ProGrid.h"
#ifdef _WIN32
#include "tests/support/GuiHarness.h"
#endif

inline std::unique_ptr<TProStringGrid> MakeGrid(int Cols, int Rows, int FixedCols = 0, int FixedRows = 0)
{
    auto G = std::make_unique<TProStringGrid>(nullptr);
    G->SetColCount(Cols);
    G->SetRowCount(Rows);
    G->SetFixedCols(FixedCols);
    G->SetFixedRows(FixedRows);
    return G;
}

#ifdef _WIN32
// A grid of Cols x Rows cells (FixedCols x FixedRows of them fixed) at
// Bounds on Form, which owns it.
inline TProStringGrid* GridOn(TWinControl* Form, const TRect& Bounds, int Cols, int Rows, int FixedCols = 0,
                              int FixedRows = 0)
{
    auto* G = gui::PlaceOn<TProStringGrid>(Form, Bounds);
    G->SetColCount(Cols);
    G->SetRowCount(Rows);
    G->SetFixedCols(FixedCols);
    G->SetFixedRows(FixedRows);
    return G;
}
#endif
