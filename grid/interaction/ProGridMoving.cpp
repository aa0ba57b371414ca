// The drag and drop part's moving of columns and rows by dragging their
// headers: the permission and target events of the drag, the moving header
// (a picture of the cells or the header drag button) with the target arrows
// and the scrolling at the edges, the end and the cancelling of a move. The
// grid's bookkeeping after a move is the core's (ProGridMoved.cpp).
#include <algorithm>
#include <vector>

#include "framework/Form.h"
#include "framework/Screen.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridMouse.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridSizing.h"
#include "grid/core/ProObj.h"

namespace {

// Sets the control's bounds, then raises its window to the topmost band at the same place and
// shows it without activating it, so the drop arrows sit above other windows without taking the
// activation from the grid's form.
void PlaceOnTop(TWinControl* Window, int X, int Y, int W, int H)
{
    Window->SetBounds(X, Y, W, H);
    SetWindowPos(Window->Handle(), HWND_TOPMOST, X, Y, W, H, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// A null footer, or a hidden one, gives false. When this is true, the grid's last row is neither
// an arrow target nor a drop target.
bool FooterFixesLastRow(TFloatingFooter* F) { return F && F->Visible() && F->FooterStyle() == fsFixedLastRow; }

} // namespace

// Runs on each movement of a header drag and does nothing in other states. The permission event
// may stop the drag at any movement. The target event may refuse only the current target, which is
// kept in FMoveRefused so that MouseUp ends the drag without a move.
void TGridDragDrop::MoveDragMoved(int X, int Y)
{
    const TGridState State = G.GridState();
    if (State != gsColMoving && State != gsRowMoving)
        return;
    // One event type serves both kinds: OnColumnMove for columns and OnRowMove for rows, each
    // given the index being moved.
    const TColumnMoveEvent& Permission = State == gsColMoving ? G.OnColumnMove : G.OnRowMove;
    if (Permission) {
        bool Allow = true;
        Permission(&G, Host.MoveIndex(), Allow);
        if (!Allow) {
            CancelMoveDrag();
            Host.SetGridState(gsNormal);
            return;
        }
    }
    bool Allow = true;
    const TPoint Press = G.Mouse().State().PressPoint;
    // While the pointer is still on the press point, nothing is drawn and no target event fires,
    // so Allow stays true.
    if (X != Press.x || Y != Press.y) {
        // The moving header and arrows are not drawn during a fixed column or fixed row sizing.
        // Then only the target event is asked, and only once a target position exists.
        if (G.EnhRowColMove && !G.Sizing().FixedCol().Active && !G.Sizing().FixedRow().Active)
            MoveVisuals(X, Y, Allow);
        else if (const TColumnMoveEvent& Target = State == gsColMoving ? G.OnColumnMoving : G.OnRowMoving;
                 Target && Host.MovePos() >= 0)
            Target(&G, Host.MovePos(), Allow);
    }
    // The cursor also holds the result: EndMoveDrag reads crNoDrop as a refused drop and crDrag as
    // a move.
    FMoveRefused = !Allow;
    if (G.EnhRowColMove)
        Screen->SetCursor(Allow ? crDrag : crNoDrop);
}

void TGridDragDrop::MoveVisuals(int X, int Y, bool& Allow)
{
    const bool Cols = G.GridState() == gsColMoving;
    const int A = Host.MoveIndex();
    const TGridCoord Under = G.MouseCoord(X, Y);
    const bool ShowCells = G.DragDropSettings()->ShowCells;
    TPopupButton* Button = HeaderDragButton();
    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    // The picture spans the moved column from header row 0 down to the last visible row, clamped
    // to the grid. For example, TopRow 5 and 10 visible rows give rows 0 to 14, or fewer if
    // RowCount is smaller.
    if (Cols && A >= FC && Under.Y >= 0) {
        if (ShowCells)
            ShowCellsPicture(TGridRect{A, 0, A, std::min(G.RowCount() - 1, G.TopRow() + G.VisibleRowCount() - 1)});
        // The caption is the header text of the real column behind display column A.
        Button->SetCaption(G.ReadCellText(G.DisplayToRealCol(A), 0));
        // The button takes the moved column's width and the height of the row under the pointer.
        Button->SetBounds(Button->Left(), Button->Top(), G.ColWidths(A), G.RowHeights(Under.Y));
        Button->Invalidate();
    } else if (!Cols && A >= FR && Under.X >= 0) {
        if (ShowCells)
            ShowCellsPicture(TGridRect{0, A, std::min(G.ColCount() - 1, G.LeftCol() + G.VisibleColCount() - 1), A});
        Button->SetCaption(G.ReadCellText(0, A));
        Button->SetBounds(Button->Left(), Button->Top(), G.ColWidths(Under.X), G.RowHeights(A));
        Button->Invalidate();
    }
    // The moving header keeps the point where it was gripped under the
    // pointer: placed as painted, then where that shows on screen.
    const TPoint Grip = G.Mouse().State().PressOffset;
    // Worked in painted coordinates: a painted X of 200 with a grip 30 pixels in gives Left 170.
    // With a width of 80 that is 170..250, mirrored back before the left edge goes to the screen.
    const int Left = G.MirroredX(X) - Grip.x;
    TForm* Picture = ShowCells ? FDragPicture : nullptr;
    const int Wide = Picture ? Picture->Width() : Button->Width();
    const TPoint S = G.ClientToScreen(TPoint{G.MirroredRect(TRect{Left, 0, Left + Wide, 0}).left, Y - Grip.y});
    if (Picture)
        MoveDragPicture(S);
    else
        Button->SetBounds(S.x, S.y, Button->Width(), Button->Height());

    // The arrows use the target stored by the previous movement; FMoveTarget is only updated after
    // they are placed.
    const int T = Cols ? FMoveTarget.X : FMoveTarget.Y;
    if (Cols) {
        TArrowWindow* Up = DropArrow(0);
        TArrowWindow* Down = DropArrow(1);
        // Arrows show only for a non-fixed target column within the visible columns while the
        // pointer is over a row.
        const bool Shown = T >= FC && T - G.LeftCol() < G.VisibleColCount() && Under.Y >= 0;
        if (Shown) {
            // Centred on the edge before the target (after it, moving
            // forwards), where the screen shows it.
            const TRect CR = G.CellRect(T, 0);
            // Moving back (T < A) marks the target's left edge. Otherwise it marks the target's
            // right edge: a left of 100 and a width of 60 give 160.
            const int Edge = T < A ? G.MirroredRect(CR).left : G.MirroredRect(CR).left + G.ColWidths(T);
            const TPoint TL = G.ClientToScreen(TPoint{G.MirroredX(Edge), CR.top});
            const TPoint BL = G.ClientToScreen(TPoint{0, CR.bottom});
            // DropArrow(0) goes at the bottom of the header cell and DropArrow(1) 8 pixels above
            // its top. Both are shifted 5 pixels left to centre on the edge.
            PlaceOnTop(Up, TL.x - 5, BL.y, Up->Width(), Up->Height());
            PlaceOnTop(Down, TL.x - 5, TL.y - 8, Down->Width(), Down->Height());
        }
        Up->SetVisible(Shown);
        Down->SetVisible(Shown);
        FMoveTarget = TGridCoord{Under.X, 0};
        // The handler may clear Allow, which MoveDragMoved records as a refused target.
        if (G.OnColumnMoving)
            G.OnColumnMoving(&G, Under.X, Allow);
    } else {
        TArrowWindow* Right = DropArrow(2);
        TArrowWindow* Left = DropArrow(3);
        // A fixed last row under a floating footer is no target.
        const bool FooterRow = FooterFixesLastRow(G.FloatingFooter()) && G.RowCount() == T + 1;
        const bool Shown = !FooterRow && T >= FR && T - G.TopRow() < G.VisibleRowCount() && Under.Y >= 0;
        if (Shown) {
            // Before and after the first cell of the row as painted, each
            // arrow pointing at the row: a mirrored grid swaps their sides.
            const TRect CR = G.MirroredRect(G.CellRect(0, T));
            const TRect Before = G.MirroredRect(TRect{CR.left - 10, 0, CR.left + 1, 0});
            const TRect After = G.MirroredRect(TRect{CR.right, 0, CR.right + 11, 0});
            const bool Mirrored = G.UseRightToLeftAlignment();
            const TPoint TL = G.ClientToScreen(TPoint{(Mirrored ? After : Before).left, CR.top});
            const TPoint TR = G.ClientToScreen(TPoint{(Mirrored ? Before : After).left, CR.top});
            // Moving up marks the top of the target row. Moving down marks its bottom, found by
            // adding the row height. The 5-pixel lift centres the arrows on that line.
            const int AtY = T < A ? TL.y : TL.y + G.RowHeights(T);
            PlaceOnTop(Right, TL.x, AtY - 5, Right->Width(), Right->Height());
            PlaceOnTop(Left, TR.x, AtY - 5, Left->Width(), Left->Height());
        }
        Right->SetVisible(Shown);
        Left->SetVisible(Shown);
        FMoveTarget = TGridCoord{0, Under.Y};
        if (G.OnRowMoving)
            G.OnRowMoving(&G, Under.Y, Allow);
    }
    // Scrolling comes after the arrows are placed, so they follow the view of the previous
    // movement.
    MoveScroll(X, Y);
    // Colours are set only while the button is hidden. It stays hidden with ShowCells on, because
    // the cell picture moves instead of the button. QJX and XP get a plain gradient, Vista adds
    // the mirror gradient, and other looks get none.
    if (!Button->Visible()) {
        switch (G.Look) {
        case glQJX:
        case glXP:
            Button->SetColorFrom(G.FixedGradientFrom);
            Button->SetColorTo(G.FixedGradientTo);
            Button->SetColorMirrorFrom(clNone);
            Button->SetColorMirrorTo(clNone);
            break;
        case glVista:
            Button->SetColorFrom(G.FixedGradientFrom);
            Button->SetColorTo(G.FixedGradientTo);
            Button->SetColorMirrorFrom(G.FixedGradientMirrorFrom);
            Button->SetColorMirrorTo(G.FixedGradientMirrorTo);
            break;
        default:
            Button->SetColorFrom(clNone);
            Button->SetColorTo(clNone);
            Button->SetColorMirrorFrom(clNone);
            Button->SetColorMirrorTo(clNone);
            break;
        }
        if (!ShowCells)
            Button->SetVisible(true);
        Button->SetImages(G.GridImages);
    }
    if (!Button->Enabled())
        Button->SetEnabled(true);
}

// A header dragged beyond the fixed part or the grid's far edge scrolls
// one column (row) per movement while columns (rows) are hidden there.
void TGridDragDrop::MoveScroll(int X, int Y)
{
    const bool Cols = G.GridState() == gsColMoving;
    if (Cols && G.VisibleColCount() < G.ColCount()) {
        int W = 0;
        for (int C = 0; C < G.TStringGrid::FixedCols(); ++C)
            W += G.ColWidths(C);
        const int PaintedX = G.MirroredX(X);
        // Example: fixed widths of 20 and 30 give W 50. A painted X of 40 with LeftCol 3 above 2
        // fixed columns scrolls to LeftCol 2. Each movement scrolls at most one column.
        if (PaintedX < W && G.LeftCol() > G.TStringGrid::FixedCols()) {
            G.SetLeftCol(G.LeftCol() - 1);
            G.Repaint();
        } else if (PaintedX > G.Width() && G.LeftCol() + G.VisibleColCount() < G.ColCount()) {
            G.SetLeftCol(G.LeftCol() + 1);
            G.Repaint();
        }
    } else if (!Cols && G.VisibleRowCount() < G.RowCount()) {
        int H = 0;
        for (int R = 0; R < G.TStringGrid::FixedRows(); ++R)
            H += G.RowHeights(R);
        if (Y < H && G.TopRow() > G.TStringGrid::FixedRows()) {
            G.SetTopRow(G.TopRow() - 1);
            G.Repaint();
        } else if (Y > Host.HeightAboveFooters() && G.TopRow() + G.VisibleRowCount() < G.RowCount()) {
            G.SetTopRow(G.TopRow() + 1);
            G.Repaint();
        }
    }
}

bool TGridDragDrop::EndMoveDrag(int X, int Y)
{
    const TGridState State = G.GridState();
    const TCursor Cur = Screen->Cursor();
    // Returns false, leaving the release to other handling, unless this is an enhanced move whose
    // cursor is still one of the two drag cursors.
    if (!G.EnhRowColMove || (State != gsColMoving && State != gsRowMoving) || (Cur != crDrag && Cur != crNoDrop))
        return false;
    HideHeaderDragButton();
    FreeDragPicture();
    Screen->SetCursor(crDefault);
    const int A = Host.MoveIndex();
    // A refused drop only redraws the header row (column) to clear the drag look.
    if (Cur == crNoDrop) {
        if (State == gsColMoving)
            G.RedrawRow(0);
        else
            G.RedrawCol(0);
    } else {
        const TGridCoord Cell = G.MouseCoord(X, Y);
        // The move happens only onto a different, non-fixed column or row. For rows, the last row
        // held fixed by a floating footer is also excluded.
        if (State == gsColMoving && A >= 0 && Cell.X >= G.TStringGrid::FixedCols() && Cell.X != A)
            G.MoveColumnWithControls(A, Cell.X);
        else if (State == gsRowMoving && Cell.Y >= G.TStringGrid::FixedRows() && Cell.Y != A
                 && !(FooterFixesLastRow(G.FloatingFooter()) && Cell.Y == G.RowCount() - 1))
            G.MoveRowWithControls(A, Cell.Y);
    }
    // Resetting the state and the refusal here means the next drag starts without a stale refusal.
    Host.SetGridState(gsNormal);
    FMoveRefused = false;
    return true;
}

// The mode was cancelled (another window took the mouse): the move ends
// without moving.
void TGridDragDrop::CancelMoveDrag()
{
    const TGridState State = G.GridState();
    // Acts only while the cursor shows crDrag. Unlike EndMoveDrag, it also hides the drop arrows.
    if (!G.EnhRowColMove || Screen->Cursor() != crDrag || (State != gsColMoving && State != gsRowMoving))
        return;
    Screen->SetCursor(crDefault);
    HideHeaderDragButton();
    FreeDragPicture();
    HideArrows();
    Host.SetGridState(gsNormal);
    FMoveRefused = false;
}
