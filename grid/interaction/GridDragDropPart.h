#pragma once
// The grid's drag and drop part: the grid window's OLE drop target, which
// the DragDropSettings' OleDropTarget switch registers and revokes, and
// which the window's destruction revokes (GridDragDrop.cpp); the drag the
// grid is the source of, with its drag picture, the drop arrows and the
// header drag button (which a header move shows too); and drag scrolling:
// a drag resting near the grid's margins scrolls it by a timer
// (ProGridWheel.cpp). The drop handling itself is TGridDropTarget
// (GridDragDrop.h).

#include "grid/core/GridInputLinks.h"
#include "grid/core/ProGrid.h"

class TGridDragDrop : public IGridDragDropLink {
public:
    TGridDragDrop(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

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

    // The drag that mouse movement starts at the client point (X, Y) with
    // the button down and OleDropSource on; false when none ran.
    bool StartOleDrag(int X, int Y);
    // After a move out of the grid: the dragged rows removed or the dragged
    // cells cleared, by the drag settings.
    void RemoveDraggedCells();
    // Rows a drop into the grid inserted (Count rows at Row) inside the
    // block of the grid's own drag: a move with row removal keeps them.
    void RowsInsertedInDraggedBlock(int Row, int Count) { FInserted = TInsertedRows{Row, Count}; }

    // The drag picture of the selected cells in view (made on first use),
    // its top-left corner at a screen point; moving and freeing it.
    void ShowDragPicture(TPoint At);
    // The picture of the cells R (a header move's), made and shown when
    // there is none.
    void ShowCellsPicture(const TGridRect& R);
    void MoveDragPicture(TPoint At);
    void FreeDragPicture();
    TForm* DragPicture() const { return FDragPicture; }

    // The up, down, right and left arrows shown at a drop or move place
    // (created on first use; OLE drops use the first three), and the arrows
    // made so far hidden.
    TArrowWindow* DropArrow(int Direction);
    void HideArrows();
    // The header drag button (created on first use); shown at a screen
    // point picturing cell (ACol, ARow) in the colours of the grid's look;
    // disabled and hidden when it was made.
    TPopupButton* HeaderDragButton();
    void ShowHeaderDragButton(int ACol, int ARow, TPoint At);
    void HideHeaderDragButton();

    // A header move, a column or row moved by dragging its header
    // (ProGridMoving.cpp): the permission and target events, once per
    // movement, with the moving header and the target arrows.
    void MoveDragMoved(int X, int Y);
    // The release of an enhanced move: moves (or not) and ends the state;
    // true when a move drag was ended here.
    bool EndMoveDrag(int X, int Y);
    // The mode was cancelled: the move ends without moving.
    void CancelMoveDrag();
    // Set when a row or column was moved by dragging during this press.
    bool MovedByDrag() const { return FMovedByDrag; }
    void SetMovedByDrag(bool Value) override { FMovedByDrag = Value; }
    TGridCoord ScreenToCell(TPoint P) override;
    String GetDragText(WideString* WideText) override;
    // The last target the moving events refused: the release moves nothing.
    bool MoveRefused() const { return FMoveRefused; }
    void ClearMoveRefused() { FMoveRefused = false; }
    // A new press has no move target yet.
    void ClearMoveTarget() { FMoveTarget = TGridCoord{-1, -1}; }

private:
    struct TInsertedRows {
        int Row = -1;
        int Count = 0;
    };

    TProStringGrid& G;
    IGridInputHost& Host;
    // Components owned by the grid, made on first use.
    TArrowWindow* FDropArrows[4] = {};
    TPopupButton* FHeaderDragButton = nullptr;
    // Owned by the grid; freed when its drag or move ends.
    TForm* FDragPicture = nullptr;
    // Rows a drop inserted inside the block of the drag running (Row -1: none).
    TInsertedRows FInserted;

    // The header drag button (or drag picture) and the target arrows.
    void MoveVisuals(int X, int Y, bool& Allow);
    void MoveScroll(int X, int Y);
    bool FMoveRefused = false;
    bool FMovedByDrag = false;
    // The target (column, row) of the previous movement of a move.
    TGridCoord FMoveTarget{-1, -1};
    // Holds one reference while registered.
    TGridDropTarget* FOleDropTarget = nullptr;
    bool FOleRegistered = false;
    bool FDragScrollTimer = false;
    TDragScrollDirection FDragScrollDir = 0;
};
