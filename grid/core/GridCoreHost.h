#pragma once
// What the grid's own parts in grid/core reach of the grid beyond its public
// members: the store of hidden rows to change, the grid's own cell steps
// (freeing a cell object, the written cell's editor) and parked selection,
// the grid's grouped column, its cells' area, the base grid's drag state and
// its message handling. A small object of the grid's
// (ProGridCoreHost.h) implements it, and the grid hands it to each such part
// as it makes it.

#include "framework/Graphics.h"
#include "framework/Messages.h"

class THiddenRowStore;
class TObject;

class IGridCoreHost {
public:
    virtual ~IGridCoreHost() = default;
    // The store of hidden rows, to change (the grid hands it out read-only).
    virtual THiddenRowStore& HiddenRowStore() = 0;
    // The grid's freeing of a cell object of its own classes (anything else
    // in a slot belongs to its creator), for the store's walks over objects.
    using TCellObjectFreer = void (*)(TObject*);
    virtual TCellObjectFreer CellObjectFreer() const = 0;
    // Code wrote a cell: the open editor of that cell shows the new text.
    virtual void EditedCellWritten(int ACol, int ARow) = 0;
    // The selection is no longer parked out of sight.
    virtual void ForgetSelectionHidden() = 0;
    // The column grouping grouped by last (-1: none), where a group count
    // shows.
    virtual void SetGroupColumn(int ACol) = 0;
    // The column a header drag is moving (the base grid's drag state).
    virtual int MoveIndex() const = 0;
    // The client area less the strips along the bottom edge.
    virtual TRect CellArea() const = 0;
    // The base grid's handling of a message (past the grid's own).
    virtual void BaseWndProc(TMessage& Message) = 0;
};
