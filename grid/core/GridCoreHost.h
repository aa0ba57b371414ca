#pragma once
// What the grid's own parts in grid/core reach of the grid beyond its public
// members: the row storage steps the grid keeps to itself, the grid's node
// graphics and grouped column, its cells' area, the base grid's drag state
// and its message handling. A small object of the grid's (ProGridCoreHost.h) implements it, and
// the grid hands it to each such part as it makes it.

#include "framework/Graphics.h"
#include "framework/Messages.h"

class TCellGraphic;

class IGridCoreHost {
public:
    virtual ~IGridCoreHost() = default;
    // The row count changed without moving the floating footer's row.
    virtual void ChangeRowCount(int Value) = 0;
    // A row's cells cleared without freeing anything (their objects live on
    // elsewhere), and a whole row (texts, object references) copied over
    // another.
    virtual void DropRowCells(int ARow) = 0;
    virtual void CopyRowCells(int FromRow, int ToRow) = 0;
    // A row's cell objects freed (before the row is removed).
    virtual void FreeRowObjects(int ARow) = 0;
    // The graphic of a node row, null for another row.
    virtual TCellGraphic* NodeGraphic(int ARow) = 0;
    // The column grouping grouped by last (-1: none), where a group count
    // shows.
    virtual void SetGroupColumn(int ACol) = 0;
    // The next change of the current row is reported, whatever row was
    // reported last.
    virtual void ForgetReportedRow() = 0;
    // The column a header drag is moving (the base grid's drag state).
    virtual int MoveIndex() const = 0;
    // The client area less the strips along the bottom edge.
    virtual TRect CellArea() const = 0;
    // The base grid's handling of a message (past the grid's own).
    virtual void BaseWndProc(TMessage& Message) = 0;
};
