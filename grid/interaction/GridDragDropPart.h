#pragma once
// The grid's drag and drop part: the grid window's OLE drop target, which
// the DragDropSettings' OleDropTarget switch registers and revokes, and
// which the window's destruction revokes (GridDragDrop.cpp), and drag
// scrolling: a drag resting near the grid's margins scrolls it by a timer
// (ProGridWheel.cpp). The drop handling itself is TGridDropTarget
// (GridDragDrop.h).

#include "grid/core/GridInputLinks.h"
#include "grid/core/ProGrid.h"

class TGridDragDrop : public IGridDragDropLink {
public:
    explicit TGridDragDrop(TProStringGrid& AGrid) : G(AGrid) {}

    void UpdateOleDropTarget(bool Value) override;
    bool OleDropTargetRegistered() const override { return FOleRegistered; }
    TGridDropTarget* OleDropTargetObject() const override { return FOleDropTarget; }

    // The drag-scroll timer's state, and the directions it scrolls to.
    bool DragScrollRunning() const { return FDragScrollTimer; }
    TDragScrollDirection DragScrollDirections() const { return FDragScrollDir; }
    // A drag resting over the grid at the client point (X, Y); Leaving when
    // it left the grid. Near the margins it starts the drag-scroll timer.
    void DragScrollOver(int X, int Y, bool Leaving);
    void DragScrollTick() override;
    void StopDragScroll();

private:
    TProStringGrid& G;
    // Holds one reference while registered.
    TGridDropTarget* FOleDropTarget = nullptr;
    bool FOleRegistered = false;
    bool FDragScrollTimer = false;
    TDragScrollDirection FDragScrollDir = 0;
};
