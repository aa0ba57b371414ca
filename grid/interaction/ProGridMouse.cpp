// The mouse part's press and release: a sizing drag remembers the column
// (row) it sizes and its size at the start, which the width (height) change
// handling uses for proportional sizing and its end events; a header with the
// hover look is drawn pressed, and a press on its drop-down button shows the
// drop-down menu.
#include "framework/Menus.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridMouse.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridSizing.h"

void TGridMouse::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGridCoord Cell = G.MouseCoord(X, Y);
    const bool Range =
        G.MouseActions()->RangeSelectAndEdit && Button == mbLeft && !G.MouseActions()->EditOnDblClickOnly();
    if (Range && Cell.X >= 0 && Cell.Y >= 0) {
        // A second click on the current cell edits it; Shift extends the range.
        if (Cell.X == G.Col() && Cell.Y == G.Row() && !G.HasOption(goEditing) && G.IsCellEditable(Cell.X, Cell.Y)) {
            G.SetOptions(G.Options() | goEditing);
            Host.BaseMouseDown(Button, Shift, X, Y);
            G.StartCellEdit();
            return;
        }
        if ((Cell.X != G.Col() || Cell.Y != G.Row()) && (Shift & ssShift) != 0 && G.HasOption(goEditing)) {
            G.SetOptions(G.Options() & ~static_cast<TGridOptions>(goEditing));
            Host.BaseMouseDown(Button, Shift, X, Y);
            return;
        }
    }
    Host.BaseMouseDown(Button, Shift, X, Y);
    // A border press sizes even on a drop-down button that reaches the
    // border, so the sized column (row) is taken first.
    if (G.GridState() == gsColSizing) {
        G.Sizing().Drag().Col = Host.SizingIndex();
        G.Sizing().Drag().ColWidth0 = G.ColWidths(G.Sizing().Drag().Col);
    } else if (G.GridState() == gsRowSizing) {
        G.Sizing().Drag().Row = Host.SizingIndex();
        G.Sizing().Drag().RowHeight0 = G.RowHeights(G.Sizing().Drag().Row);
    }
    if (Button == mbLeft && PressFixedCell(Cell, X))
        return;
    FixedCellEditPress(Button, Cell, X, Y);
}

void TGridMouse::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGridState State = G.GridState();
    G.Sizing().Drag().ColumnNow = Button == mbLeft && State == gsColSizing;
    G.Sizing().Drag().RowNow = Button == mbLeft && State == gsRowSizing;
    // A header drag whose last target was refused, or that ends over a
    // fixed column (row), ends without a move.
    const TGridCoord Cell = G.MouseCoord(X, Y);
    const bool OnFixed = G.EnhRowColMove && ((State == gsColMoving && Cell.X < G.TStringGrid::FixedCols()) ||
                                           (State == gsRowMoving && Cell.Y < G.TStringGrid::FixedRows()));
    if (Button == mbLeft && (G.DragDrop().MoveRefused() || OnFixed) && (State == gsColMoving || State == gsRowMoving)) {
        Host.SetGridState(gsNormal);
        if (State == gsColMoving)
            G.InvalidateRow(0);
        else
            G.InvalidateCol(0);
    }
    G.DragDrop().ClearMoveRefused();
    Host.BaseMouseUp(Button, Shift, X, Y);
    G.Sizing().Drag().ColumnNow = false;
    G.Sizing().Drag().RowNow = false;
    if (State == gsColSizing || State == gsRowSizing) {
        G.Sizing().Drag().Col = -1;
        G.Sizing().Drag().Row = -1;
    }
}

// Fixed cells edited by a left or right click (with sizing on, only a press
// well inside the cell counts).
void TGridMouse::FixedCellEditPress(TMouseButton Button, TGridCoord Cell, int X, int Y)
{
    if (Cell.X < 0 || Cell.Y < 0)
        return;
    const bool FixedRow = Cell.Y < G.TStringGrid::FixedRows();
    const bool FixedCol = Cell.X < G.TStringGrid::FixedCols();
    if (!FixedRow && !FixedCol)
        return;
    const TGridFixedCellEdit Wanted = Button == mbLeft ? fceLeftClick : Button == mbRight ? fceRightClick : fceNone;
    if (Wanted == fceNone)
        return;
    const bool RowEdit = FixedRow && G.MouseActions()->FixedRowsEdit == Wanted;
    const bool ColEdit = FixedCol && G.MouseActions()->FixedColsEdit == Wanted;
    if (!RowEdit && !ColEdit)
        return;
    if (Button == mbLeft && ((RowEdit && G.HasOption(goColSizing)) || (ColEdit && G.HasOption(goRowSizing)))) {
        const TRect R = G.CellRect(Cell.X, Cell.Y);
        if (X < R.left + 4 || X > R.right - 4 || Y < R.top + 4 || Y > R.bottom - 4)
            return;
    }
    G.EditFixedCell(Cell.X, Cell.Y);
}

// The drop-down button of a fixed cell (client rectangle Cell) is the strip
// of its last 16 pixels as the cell is painted: at its right, or at its left
// in a mirrored grid.
bool TGridMouse::InFixedDropDownStrip(const TRect& Cell, int X) const
{
    return G.ControlLook()->FixedDropDownButton() && G.MirroredX(X) > G.MirroredRect(Cell).right - 16;
}

bool TGridMouse::PressFixedCell(TGridCoord Cell, int X)
{
    if (Cell.X < 0 || Cell.Y < 0 || !G.IsHoverFixedCell(Cell.X, Cell.Y))
        return false;
    const TRect R = G.CellRect(Cell.X, Cell.Y);
    if (InFixedDropDownStrip(R, X))
        return PressFixedDropDown(Cell, R);
    if (Cell.Y == G.TStringGrid::FixedRows() - 1 && FHoverFixedCell == Cell
        && G.LookState().FixedGradient().DownFrom != clNone) {
        FFixedCellPushed = true;
        G.RepaintCell(Cell.X, Cell.Y);
    }
    return false;
}

bool TGridMouse::PressFixedDropDown(TGridCoord Cell, const TRect& R)
{
    TPopupMenu* Menu = G.FixedDropDownMenu();
    if (Menu)
        Menu->Tag = Cell.X;
    bool Keep = false;
    if (G.OnFixedDropDownClick)
        G.OnFixedDropDownClick(&G, Cell.X, Cell.Y, Menu, Keep);
    FKeepFixedHighlight = Keep;
    // The button shows pressed until the release, or while its menu is open
    // (the menu takes the release).
    FHoverFixedCell = Cell;
    FFixedCellPushed = true;
    FFixedDropDownPushed = true;
    G.RepaintCell(Cell.X, Cell.Y);
    if (Menu) {
        // Below the strip, from its left edge on screen.
        const TPoint P = G.ClientToScreen(TPoint{G.UseRightToLeftAlignment() ? R.left : R.right - 16, R.bottom});
        Menu->Popup(P.x, P.y);
        ReleaseFixedCell();
    }
    return true;
}

void TGridMouse::ReleaseFixedCell()
{
    if (!FFixedCellPushed && !FFixedDropDownPushed)
        return;
    FFixedCellPushed = false;
    FFixedDropDownPushed = false;
    if (FHoverFixedCell.X >= 0 && FHoverFixedCell.Y >= 0)
        G.InvalidateCell(FHoverFixedCell.X, FHoverFixedCell.Y);
}
