#pragma once
// The object through which the grid's own parts in grid/core reach the
// grid's row storage steps, node graphics and grouped column, its cells'
// area and the base grid's drag state (IGridCoreHost,
// grid/core/GridCoreHost.h). Made by the grid's constructor only
// (grid/core/ProGrid.cpp).

#include "grid/core/GridCoreHost.h"
#include "grid/core/ProGrid.h"

class TProStringGrid::TCoreHost final : public IGridCoreHost {
public:
    explicit TCoreHost(TProStringGrid& AGrid) : G(AGrid) {}

    void ChangeRowCount(int Value) override { G.ChangeRowCount(Value); }
    void DropRowCells(int ARow) override { G.DropRowCells(ARow); }
    void CopyRowCells(int FromRow, int ToRow) override { G.CopyRowCells(FromRow, ToRow); }
    void FreeRowObjects(int ARow) override { G.FreeRowObjects(ARow); }
    TCellGraphic* NodeGraphic(int ARow) override { return G.NodeGraphic(ARow); }
    void SetGroupColumn(int ACol) override { G.FGroupColumn = ACol; }
    void ForgetReportedRow() override { G.FSelectionLists->SetLastReportedRow(-1); }
    int MoveIndex() const override { return G.TBaseGrid::MoveIndex(); }
    TRect CellArea() const override { return G.CellArea(); }

private:
    TProStringGrid& G;
};
