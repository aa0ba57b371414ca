#pragma once
// The object through which the grid's own parts in grid/core reach the
// grid's store of hidden rows, its own cell steps and parked selection, its
// grouped column, its cells' area, the base grid's drag state and message
// handling (IGridCoreHost, grid/core/GridCoreHost.h).
// Made by the grid's constructor only (grid/core/ProGrid.cpp).

#include "grid/core/GridCoreHost.h"
#include "grid/core/ProGrid.h"

class TProStringGrid::TCoreHost final : public IGridCoreHost {
public:
    explicit TCoreHost(TProStringGrid& AGrid) : G(AGrid) {}

    THiddenRowStore& HiddenRowStore() override { return G.FHiddenRows; }
    TCellObjectFreer CellObjectFreer() const override { return &TProStringGrid::FreeOwnedCellObject; }
    void EditedCellWritten(int ACol, int ARow) override { G.EditedCellWritten(ACol, ARow); }
    void ForgetSelectionHidden() override { G.FSelectionHidden = false; }
    void SetGroupColumn(int ACol) override { G.FGroupColumn = ACol; }
    int MoveIndex() const override { return G.TBaseGrid::MoveIndex(); }
    TRect CellArea() const override { return G.CellArea(); }
    void BaseWndProc(TMessage& Message) override { G.TBaseGrid::WndProc(Message); }

private:
    TProStringGrid& G;
};
