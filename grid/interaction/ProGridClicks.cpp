// The mouse part's buttons: a left press selects, edits, toggles check boxes,
// radio groups and nodes, presses cell buttons, follows links and starts
// header selections and fixed-cell sizing; the release ends them and sorts on
// a header click; the right button selects with SelectOnRightClick; a double
// click on a header border auto-sizes.
#include <algorithm>
#include <cstdlib>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/Screen.h"
#include "framework/StrUtils.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridHints.h"
#include "grid/core/GridSorter.h"
#include "grid/core/HtmlRender.h"
#include "grid/core/HtmlTextRoutines.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridMouse.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridSizing.h"
#include "grid/interaction/ControlEditors.h"
#include "grid/interaction/GridEditing.h"

#include <shellapi.h>
#include <windowsx.h>

namespace {

// The modifier keys held now, without the mouse buttons.
TShiftState KeyboardShift() { return KeyboardShiftState() & (ssShift | ssCtrl | ssAlt); }

// GET_X_LPARAM and GET_Y_LPARAM sign-extend the 16-bit halves of LParam. A point to the left of or
// above the client area, as can arrive while the grid holds the capture, therefore comes out
// negative rather than as a large positive number.
TPoint MessagePoint(const TMessage& Message)
{
    return TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
}

// True within three pixels of either vertical edge of R. For example, with left 100 and right 180,
// an X of 103 or 177 counts, while 104 does not.
bool NearBorder(const TRect& R, int X) { return std::abs(X - R.left) < 4 || std::abs(X - R.right) < 4; }

// Only the application's OnMouseDown: the class library's press handling
// (which makes the cell current and starts a range) does not run.
void FireMouseDown(TControl* Sender, TShiftState Shift, int X, int Y)
{
    // The event is always reported as a left press, since this is used only from the left-button
    // path.
    if (Sender->OnMouseDown)
        Sender->OnMouseDown(Sender, mbLeft, Shift, X, Y);
}

} // namespace

// A case-insensitive prefix test: rfind(prefix, 0) can only match at position 0. "Mailto:x" passes
// as "MAILTO:X", while "file:..." or a link with leading text does not.
bool IsShellSafeAnchor(const String& Anchor)
{
    const String U = UpperCase(Anchor);
    return U.rfind("HTTP://", 0) == 0 || U.rfind("HTTPS://", 0) == 0 || U.rfind("MAILTO:", 0) == 0;
}

// Returns true only for the five button messages it handles itself. WM_CANCELMODE drops a pending
// move drag but still returns false. While the grid is being destroyed, nothing is handled.
bool TGridMouse::MouseButtonMessage(TMessage& Message)
{
    if (G.IsDestroying())
        return false;
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return true;
    case WM_LBUTTONUP: WMLButtonUp(Message); return true;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); return true;
    case WM_RBUTTONUP: WMRButtonUp(Message); return true;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return true;
    case WM_CANCELMODE: G.DragDrop().CancelMoveDrag(); return false;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Left button down

void TGridMouse::WMLButtonDown(TMessage& Message)
{
    const TPoint P = MessagePoint(Message);
    const int X = P.x;
    const int Y = P.y;
    // Per-press state is reset here before any early return, so each of the returns below leaves a
    // consistent state for the release.
    FMouse.LeftDown = true;
    FMouse.KeepScroll = true;
    FMouse.LeftColAtPress = G.LeftCol();
    G.DragDrop().SetMovedByDrag(false);
    FMouse.WidthChanged = false;
    // Cleared at every press; only a press on always-visible spin buttons further down sets it
    // again.
    G.Editing().State().SpinStepPending = false;
    // MouseCoord gives negative coordinates when the point is outside every cell; that case is
    // handled at the test further below.
    TGridCoord Cell = G.MouseCoord(X, Y);
    if (FKeepFixedHighlight) {
        // The cell a drop-down kept highlighted lets go: the hover follows
        // the pointer again.
        FKeepFixedHighlight = false;
        HoverMoved(Cell.X, Cell.Y);
    }
    // The resizer handle is checked before OnCanClickCell, so that event cannot veto a selection
    // resize.
    if (PressSelectionResizer(Message, X, Y))
        return;
    // A veto from OnCanClickCell ends the press completely: no selection, no events and no
    // class-library handling. The event receives the row first, then the column.
    if (G.OnCanClickCell) {
        bool Allow = true;
        G.OnCanClickCell(&G, Cell.Y, Cell.X, Allow);
        if (!Allow)
            return;
    }
    const TShiftState Shift = KeyboardShift();
    TIntList* Cells = G.SelectionLists().SelectedCells();
    // With disjunct cell selection, a press without Ctrl drops the individually picked cells; a
    // Ctrl press keeps them so the press can add to them.
    if (G.MouseActions()->DisjunctCellSelect() && (Shift & ssCtrl) == 0 && Cells->Count() > 0) {
        Cells->Clear();
        G.Invalidate();
    }
    G.DragDrop().ClearMoveTarget();
    // Release-side state from the previous press is cleared; the branches below set it again when
    // the press is on a button.
    FMouse.PressedButton = TGridCoord{-1, -1};
    FMouse.PressedFixedButton = false;
    FMouse.TopRowAtPress = G.TopRow();
    FMouse.PressPoint = P;
    FMouse.PressCell = Cell;
    // The sizing reference: the cell just before (and above) the press.
    FMouse.SizingRef = G.MouseCoord(G.ColumnwardX(X, -5), Cell.Y == G.TopRow() ? Y : Y - 4);
    // Column 0 has no column before it, so the reference becomes the cell four pixels above at the
    // same X.
    if (Cell.X == 0)
        FMouse.SizingRef = G.MouseCoord(X, Y - 4);
    // In the list-view look, both hover cells are invalidated so they repaint now that the button
    // is down.
    if (G.Look == glListView && FHoverFixedCell.X >= 0 && FHoverFixedCell.Y >= 0)
        G.InvalidateCell(FHoverFixedCell.X, FHoverFixedCell.Y);
    if (G.Look == glListView && FListViewHover.X >= 0 && FListViewHover.Y >= 0)
        G.InvalidateCell(FListViewHover.X, FListViewHover.Y);

    // A press outside every cell ends editing. The class library sees it only without
    // FixedRowAlways.
    if (Cell.X < 0 || Cell.Y < 0) {
        G.EndCellEdit();
        if (!G.FixedRowAlways)
            Host.BaseWndProc(Message);
        return;
    }
    // From here on, Cell is the cell BaseCell maps the pressed cell to, and R is that cell's
    // rectangle. Every later test uses this mapped cell.
    const TPoint B = G.BaseCell(Cell.X, Cell.Y);
    Cell = TGridCoord{static_cast<int>(B.x), static_cast<int>(B.y)};
    const TRect R = G.CellRect(Cell.X, Cell.Y);
    if (G.MouseActions()->CaretPositioning)
        G.Editing().State().CaretRequest = true;

    // A press on an armed fixed-cell border starts the grid's own sizing.
    if (G.Sizing().FixedCol().Armed) {
        G.Sizing().FixedCol().Active = true;
        // LinePos is kept in mirrored coordinates. ReleaseFixedSizing draws the line again at
        // LinePos and takes the new size from the release point.
        G.Sizing().FixedCol().LinePos = G.MirroredX(X);
        Host.DrawColSizingLine(G.Sizing().FixedCol().LinePos);
        // The capture makes the release reach the grid even outside its window, which
        // ReleaseFixedSizing needs in order to finish the sizing.
        SetCapture(G.Handle());
        return;
    }
    if (G.Sizing().FixedRow().Armed) {
        G.Sizing().FixedRow().Active = true;
        G.Sizing().FixedRow().LinePos = Y;
        Host.DrawRowSizingLine(Y);
        SetCapture(G.Handle());
        return;
    }

    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    // A cell counts as fixed in the fixed columns or rows, and also anywhere IsFixedCell reports
    // it, including inside the scrolling area.
    const bool Fixed = Cell.X < FC || Cell.Y < FR || G.IsFixedCell(Cell.X, Cell.Y);
    if (Fixed) {
        G.EndCellEdit();
        // Fixed cells look pressed only with both fixed grid lines and Ctl3D on, and never on a
        // node button. The sunken edge is drawn at once, and the release draws it raised again.
        if (G.FixedAsButtons && G.HasOption(goFixedVertLine) && G.HasOption(goFixedHorzLine) && G.Ctl3D
            && !(G.IsNodeRow(Cell.Y) && G.IsOnNodeButton(Cell.Y, X))) {
            DrawFixedButton(Cell.X, Cell.Y, true);
            FMouse.PressedButton = Cell;
            FMouse.PressedFixedButton = true;
        }
    }
    // C is the data column behind the displayed column Cell.X. Data access below uses C, while
    // painting and hit tests keep Cell.X.
    const int C = G.DisplayToRealCol(Cell.X);
    if (!G.IsDesigning()) {
        // A press on always-visible spin buttons: the editor that opens
        // steps once, up in their upper half, down in the lower.
        if (G.ControlLook()->SpinButtonsAlwaysVisible() && G.HasSpinEdit(Cell.X, Cell.Y) && X >= R.right - 18) {
            G.Editing().State().SpinStepPending = true;
            G.Editing().State().SpinStepUp = Y < (R.top + R.bottom) / 2;
        }
        // Node buttons are checked before radio, link and check-box handling, so a node button in
        // column 0 always wins.
        if (PressNode(Cell.X, Cell.Y, X))
            return;
        // Radio cells answer when editable, or when RadioAlwaysActive is set. The offsets passed
        // are relative to the cell's top-left corner.
        if (G.IsRadioCell(Cell.X, Cell.Y)
            && (G.IsCellEditable(Cell.X, Cell.Y) || G.ControlLook()->RadioAlwaysActive())) {
            G.EndCellEdit();
            ClickRadioItem(C, Cell.Y, Y - R.top, X - R.left);
            return;
        }
        // Column 0 of a data row in a grid with nodes, without row select or row sizing: the press
        // only fires its events, and the cell does not become current.
        if (Cell.X == 0 && Cell.Y >= FR && G.HasNodes() && !G.MouseActions()->RowSelect && !G.HasOption(goRowSizing)) {
            FireMouseDown(&G, Shift, X, Y);
            if (G.OnClickCell)
                G.OnClickCell(&G, Cell.Y, Cell.X);
            return;
        }
        // The press may start an OLE drag on the next movements; the drag
        // itself is started from the movement handling.
        const bool NoOleDrag = (!G.IsCellSelected(Cell.X, Cell.Y) && (Cell.Y >= FR || G.EnhRowColMove))
                               || G.HasOption(goEditing) || G.IsButtonCell(Cell.X, Cell.Y)
                               || G.HasCheckBox(Cell.X, Cell.Y) || !G.DragDropSettings()->OleDropSource
                               || ((G.MouseActions()->ColSelect || G.MouseActions()->AllSelect) && Cell.Y < FR)
                               || Cell.X < FC || (NearBorder(R, X) && G.HasOption(goColSizing));
        if (!NoOleDrag) {
            // The selection stays as it is, so that all of it is dragged.
            FireMouseDown(&G, Shift, X, Y);
            // The release consumes this flag; if no drag started by then, the release does the
            // selection this press skipped.
            FMouse.OleDragPending = true;
            if (G.OnClickCell)
                G.OnClickCell(&G, Cell.Y, Cell.X);
            return;
        }
    }
    if (G.IsButtonCell(Cell.X, Cell.Y)) {
        G.EndCellEdit();
        // InternalMoveLock is raised only for the duration of SelectCell and dropped right after.
        G.InternalMoveLock = true;
        G.SelectCell(Cell.X, Cell.Y);
        G.InternalMoveLock = false;
        const TRect BR = G.GetCellButtonRect(Cell.X, Cell.Y);
        // A press elsewhere in a button cell falls through to the ordinary handling. A press on
        // the button itself shows it down and captures the mouse, and the release fires
        // OnButtonClick.
        if (PtInRect(&BR, P)) {
            G.SetCellButtonDown(Cell.X, Cell.Y, true);
            FMouse.PressedButton = Cell;
            SetCapture(G.Handle());
            if (G.OnClickCell)
                G.OnClickCell(&G, Cell.Y, Cell.X);
            return;
        }
    }
    if (FMouse.SizingRef.X >= 0 && FMouse.SizingRef.Y >= 0) {
        const TRect SR = G.CellRect(FMouse.SizingRef.X, FMouse.SizingRef.Y);
        // The press's distance from the reference cell's bottom-right corner. With that corner at
        // (200, 60), a press at (203, 58) gives (3, -2).
        FMouse.SizingPressOffset = TPoint{X - SR.right, Y - SR.bottom};
    }
    // PressDisjunct only sets flags and clears lists; its effect is finished by ReleaseDisjunct at
    // the release.
    PressDisjunct(Cell.X, Cell.Y, Shift);
    // A link or an HTML form control ends the press here, before header selection.
    if (PressLink(Cell.X, Cell.Y, X, Y))
        return;
    PressHeader(Cell.X, Cell.Y, Shift);
    // SelectAnchor is reset at each release, and PressHeader sets it when it selected whole rows,
    // columns or the grid. A fixed-cell press that did so stops here, so the class library does
    // not replace that selection.
    if (Fixed && (G.MouseActions()->RowSelect || G.MouseActions()->ColSelect || G.MouseActions()->AllSelect)
        && FMouse.SelectAnchor >= 0)
        return;
    // The corner zone with AllSelect stops the press even when PressHeader selected nothing, for
    // example without goRangeSelect.
    if (Cell.X < FC && Cell.Y < FR && FCursorZone == 3 && G.MouseActions()->AllSelect)
        return;

    // With no mirroring, a press at X 112 in a cell whose left edge is 100 gives an offset of 12.
    FMouse.PressOffset = TPoint{G.MirroredX(X) - G.MirroredRect(R).left, Y - R.top};   // as painted
    // Editing only suspended on a read-only current cell still lets a click
    // work the check box of another cell.
    bool CanEdit = G.HasOption(goEditing) || G.Editing().State().Suspended || G.MouseActions()->RangeSelectAndEdit;
    // CanEditCell gets the data column and may overrule the value worked out from the options.
    CanEdit = G.CanEditCell(C, Cell.Y, CanEdit);
    if (PressCheckBox(Cell.X, Cell.Y, X, Y, CanEdit, Shift))
        return;
    // The old editor closes and the grid takes focus before the class library moves the current
    // cell. The editor for the new cell opens at the end of this method.
    if (!Fixed && CanEdit && G.MouseActions()->DirectEdit) {
        G.HideEditor();
        G.SetFocus();
    }
    const TGridRect Sel = G.Selection();
    // True only when the pressed cell is already the whole selection, a single current cell.
    const bool OnCurrent = PtInRect(&R, P) && Sel.Left == Cell.X && Sel.Right == Cell.X && Sel.Top == Cell.Y
                           && Sel.Bottom == Cell.Y;
    // With RangeSelectAndEdit, a press on any other cell switches goEditing off, so the press
    // starts a range instead of an editor. A double click switches it back on.
    if (!OnCurrent && G.MouseActions()->RangeSelectAndEdit && !Fixed)
        G.SetOptions(G.Options() & ~static_cast<TGridOptions>(goEditing));
    // A cell IsFixedCell marks inside the scrolling area gets OnClickCell only and never becomes
    // current.
    if (G.IsFixedCell(Cell.X, Cell.Y) && Cell.X >= FC && Cell.Y >= FR) {
        if (G.OnClickCell)
            G.OnClickCell(&G, Cell.Y, Cell.X);
        return;
    }

    // The class library's press: the cell becomes current, a range or a
    // sizing or moving drag starts, OnMouseDown fires.
    const bool KeepLeft = G.HasOption(goRowSelect) && G.Navigation()->KeepHorizScroll;
    const int LeftBefore = G.LeftCol();
    const int TopBefore = G.TopRow();
    // True when the pressed row or column is the first one past the fully visible ones. With
    // TopRow 5 and 10 visible rows, that is row 15.
    const bool Partial = Cell.Y == TopBefore + G.VisibleRowCount() || Cell.X == LeftBefore + G.VisibleColCount();
    if (!G.SelectionHidden()) {
        const bool AlwaysEdit = G.Navigation()->AlwaysEdit;
        // The class library's press runs with AlwaysEdit false, and the setting is restored right
        // after.
        G.Navigation()->AlwaysEdit = false;
        Host.BaseWndProc(Message);
        G.Navigation()->AlwaysEdit = AlwaysEdit;
    }
    // A press on the partly shown last row or column: no range scrolling
    // from there, and (NoScrollOnPartialRow) no scrolling to show it. The
    // range selection ends here rather than by a faked release.
    if (G.MouseActions()->NoAutoRangeScroll && Partial && G.GridState() == gsSelecting)
        Host.SetGridState(gsNormal);
    if (G.MouseActions()->NoScrollOnPartialRow && G.TopRow() != TopBefore) {
        G.SetTopRow(TopBefore);
        if (G.GridState() == gsSelecting)
            Host.SetGridState(gsNormal);
    }
    // With row select and KeepHorizScroll, the horizontal scroll the press may have caused is
    // undone.
    if (KeepLeft && G.LeftCol() != LeftBefore)
        G.SetLeftCol(LeftBefore);
    // A press on a sizable fixed-row border is a sizing press, so OnClickCell is not fired for it.
    if (G.OnClickCell && !(Cell.Y < FR && G.HasOption(goColSizing) && NearBorder(R, X)))
        G.OnClickCell(&G, Cell.Y, Cell.X);
    if (G.OnCellValidate)
        G.BeginCellEdit(G.Col(), G.Row());
    // A merged cell that was already current starts editing at once on a second press.
    if (!Fixed && OnCurrent && CanEdit && G.IsMergedCell(Cell.X, Cell.Y))
        G.StartCellEdit();
    // Direct editing needs the press more than three pixels inside the cell's side edges. With
    // left 100 and right 180, only an X from 104 to 176 opens the editor.
    if (!Fixed && CanEdit && G.MouseActions()->DirectEdit && X > R.left + 3 && X < R.right - 3
        && !G.HasClickControl(Cell.X, Cell.Y)) {
        G.FocusCell(Cell.X, Cell.Y, true);
        G.BeginCellEdit(Cell.X, Cell.Y);
        G.ShowEditor();
    }
}

// The small square at the bottom-right corner of the selection: a press
// there copies the selection and lets the drag size it; the release pastes.
bool TGridMouse::PressSelectionResizer(TMessage& Message, int X, int Y)
{
    // Needs both SelectionResizer and SelectionRectangle, and a press on the handle; otherwise the
    // ordinary press goes on.
    if (!(G.SelectionResizer && G.SelectionRectangle) || !OnResizerHandle(X, Y))
        return false;
    const TGridRect Before = G.Selection();
    const int C = G.Col();
    const int R = G.Row();
    FMouse.SelectionBeforeResize = Before;
    // The old selection's content goes to the clipboard; the release pastes it over the resized
    // selection.
    G.CopySelectionToClipboard();
    FMouse.SelectionResizing = true;
    // The class library sees this press only when neither goEditing nor RangeSelectAndEdit is on.
    if (!G.HasOption(goEditing) && !G.MouseActions()->RangeSelectAndEdit)
        Host.BaseWndProc(Message);
    // The drag grows the selection from its top-left corner.
    G.FocusCell(Before.Left, Before.Top, true);
    // The call with true moves to the top-left corner; the call with false puts the current cell
    // back where it was. SetSelection then restores the old rectangle, which these calls may have
    // changed.
    G.FocusCell(C, R, false);
    G.SetSelection(Before);
    Host.SetGridState(gsSelecting);
    // The grid is put into range selection and fed one move at the press point, so later moves
    // stretch the range from that corner.
    Host.GridMouseMove(ssLeft, X, Y);
    Message.Result = 1;
    return true;
}

bool TGridMouse::PressNode(int ACol, int ARow, int X)
{
    // Only the node button of a node row in column 0 counts; any other press is left to the
    // caller.
    if (ACol != 0 || !G.IsNodeRow(ARow) || !G.IsOnNodeButton(ARow, X))
        return false;
    const int FR = G.TStringGrid::FixedRows();
    if (ARow < FR) {
        // A node in a fixed row works only with NodeAllExpandContract. Its CellBoolean decides the
        // action and is then flipped, so the next click does the opposite. For example, true
        // expands all and leaves false, so the following click contracts all.
        if (!G.MouseActions()->NodeAllExpandContract)
            return false;
        TCellGraphic* Node = G.Nodes().NodeGraphic(ARow);
        if (Node->CellBoolean)
            G.ExpandAllNodes();
        else
            G.ContractAllNodes();
        Node->CellBoolean = !Node->CellBoolean;
        G.InvalidateCell(0, ARow);
        return true;
    }
    // The events receive the displayed row and the data row. A Before handler can set Allow to
    // false, and then neither the change nor the after-event happens.
    const int Real = G.DisplayToRealRow(ARow);
    bool Allow = true;
    if (G.IsNodeContracted(ARow)) {
        if (G.OnBeforeExpandNode)
            G.OnBeforeExpandNode(&G, ARow, Real, Allow);
        if (Allow) {
            G.ExpandNode(Real);
            if (G.OnExpandNode)
                G.OnExpandNode(&G, ARow, Real);
        }
    } else {
        if (G.OnBeforeContractNode)
            G.OnBeforeContractNode(&G, ARow, Real, Allow);
        if (Allow) {
            G.ContractNode(Real);
            if (G.OnContractNode)
                G.OnContractNode(&G, ARow, Real);
        }
    }
    if (G.MouseActions()->MoveRowOnNodeClick)
        G.SetRow(ARow);
    // The press counts as handled even when a handler vetoed the change.
    return true;
}

bool TGridMouse::PressLink(int ACol, int ARow, int X, int Y)
{
    const String Text = G.ReadCellText(G.DisplayToRealCol(ACol), ARow);
    const bool Html = GetCellTextKind(Text, G.EnableHTML) == ctkHtml;
    // Without URLShow, only HTML cells can hold a link.
    if (!G.URLShow && !Html)
        return false;
    String Anchor;
    String Title;
    THtmlDrawResult Hit;
    if (!Html) {
        // In plain text, the whole cell text is the link, and only when IsUrl accepts it.
        if (IsUrl(Text))
            Anchor = Text;
    } else {
        // AnchorAt works on the displayed column and the press point, and fills Hit with any form
        // control found there.
        G.Hints().AnchorAt(ACol, ARow, TPoint{X, Y}, Anchor, Title, &Hit);
    }
    if (Anchor.empty()) {
        // Beside the form controls of a cell a press only selects it.
        if (!Html || UpperCase(Text).find("<CONTROL") == String::npos)
            return false;
        if (G.OnClickCell)
            G.OnClickCell(&G, ARow, ACol);
        G.EndCellEdit();
        G.FocusCell(ACol, ARow, true);
        return true;
    }
    // A non-empty ControlID means the press is on a form control. If the cell cannot be edited,
    // the press falls through and is treated as an anchor click.
    if (!Hit.ControlID.empty()) {
        // Editing only suspended on a read-only current cell still lets the
        // form controls of other cells answer; the press would otherwise stop
        // here without even selecting their cell.
        bool Editable = G.HasOption(goEditing) || G.Editing().State().Suspended;
        G.DoCanEditCell(ACol, ARow, Editable);
        if (Editable) {
            PressFormControl(ACol, ARow, Hit);
            return true;
        }
    }
    bool AutoHandle = true;
    // OnAnchorClick can set AutoHandle to false to take the link over itself.
    if (G.OnAnchorClick)
        G.OnAnchorClick(&G, ARow, ACol, Anchor, AutoHandle);
    if (AutoHandle)
        FollowAnchor(Anchor);
    return true;
}

// A press on a form control of an HTML cell: a button shows pressed until
// the release, a check box toggles; then the control's editor opens.
void TGridMouse::PressFormControl(int ACol, int ARow, const THtmlDrawResult& Hit)
{
    const int C = G.DisplayToRealCol(ACol);
    // An open control editor writes its value back before the text is read.
    const TGridEditState& E = G.Editing().State();
    if ((E.ControlEdit && E.ControlEdit->Visible()) || (E.ControlCombo && E.ControlCombo->Visible()))
        G.ControlEditDone(nullptr);
    String Text = G.ReadCellText(C, ARow);
    String Value = Hit.ControlValue;
    // The button's cell is stored by data column and converted back to the displayed column when
    // the release repaints it.
    if (Hit.ControlType == "BUTTON") {
        FMouse.PressedHtmlButton = TGridCoord{C, ARow};
        // The cell paints its buttons pressed while the grid holds the mouse.
        SetCapture(G.Handle());
        G.InvalidateCell(ACol, ARow);
    } else if (Hit.ControlType == "CHECK") {
        // The comparison ignores case: "true" becomes "FALSE", and any value other than TRUE in
        // some case becomes "TRUE".
        Value = UpperCase(Value) == "TRUE" ? "FALSE" : "TRUE";
        SetHtmlControlValue(Text, Hit.ControlID, Value);
        // The toggled value is written into the cell before OnControlClick and the editor see the
        // text.
        G.WriteCellText(C, ARow, Text);
    }
    if (G.OnControlClick)
        G.OnControlClick(&G, ARow, ACol, Hit.ControlID, Hit.ControlType, Value);
    // The editor opens for every control type, with the value after any toggle.
    G.ShowControlEditor(Text, Hit.ControlType, ARow, ACol, C, Hit.ControlRect, Value, Hit.ControlID);
}

// A "CELL://R<row>C<col>" link moves to that cell; any other link opens
// through the shell, but only when it is a web or mail address.
void TGridMouse::FollowAnchor(const String& Anchor)
{
    const String U = UpperCase(Anchor);
    const std::size_t At = U.find("CELL://");
    if (At == String::npos) {
        if (IsShellSafeAnchor(Anchor))
            Host.GridShellOpenAnchor(Anchor);
        return;
    }
    POINT Ref{-1, -1};
    if (!ParseCellRef(Anchor.substr(At + 7), Ref) || Ref.y < 0 || Ref.y >= G.RowCount() || Ref.x < 0
        || Ref.x >= G.ColCount())
        return;
    // Ref.y is used as the row and Ref.x as the column.
    G.SetRow(Ref.y);
    G.SetCol(Ref.x);
    G.ScrollToCell(Ref.x, Ref.y);
}

// Whole rows by a press on the fixed column, whole columns by a press on
// the fixed row, everything by a press on the corner.
void TGridMouse::PressHeader(int ACol, int ARow, TShiftState Shift)
{
    // HeaderAnchor stays -1 unless the press is on a header and no selection below was made.
    FMouse.HeaderAnchor = -1;
    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    const bool Range = G.HasOption(goRangeSelect);
    const TGridRect Old = G.Selection();
    // The corner selects every non-fixed cell, but only with AllSelect, goRangeSelect and cursor
    // zone 3. SelectAnchor is set so the press stops after PressHeader.
    if (ACol < FC && ARow < FR && G.MouseActions()->AllSelect && Range && FCursorZone == 3) {
        G.SetFocus();
        G.ReportProgress(0, 0);
        G.HideSelection();
        const TGridRect All{FC, FR, G.ColCount() - 1, G.RowCount() - 1};
        Host.GridButtonDownHook(All);
        G.RestoreSelection();
        G.SetSelectionRect(All);
        FMouse.SelectAnchor = FR;
        if (G.ActiveCellShow)
            G.RepaintActiveHeaders(FC, FR, G.ColCount() - 1, G.RowCount() - 1);
        return;
    }
    if (ACol < FC && ARow >= FR && G.MouseActions()->RowSelect && Range && FCursorZone == 2) {
        if (G.Editing().State().Active)
            G.SetFocus();
        G.SelectionLists().SelectedCells()->Clear();
        // Shift extends from the old selection's top row. With an old top of 4, a Shift press on
        // row 9 selects rows 4 to 9, and one on row 2 selects rows 2 to 4.
        const int Top = (Shift & ssShift) != 0 ? Old.Top : ARow;
        G.SetSelectionRect(TGridRect{FC, std::min(Top, ARow), G.ColCount() - 1, std::max(Top, ARow)});
        FMouse.SelectAnchor = ARow;
        // Only the pressed row's headers are repainted, even when Shift selected more rows.
        if (G.ActiveCellShow)
            G.RepaintActiveHeaders(FC, ARow, G.ColCount() - 1, ARow);
        return;
    }
    if (ARow < FR && ACol >= FC && G.MouseActions()->ColSelect && Range && FCursorZone == 1) {
        G.SetFocus();
        G.SelectionLists().SelectedCells()->Clear();
        // The column version of the row case: Shift extends from the old selection's left column.
        const int Left = (Shift & ssShift) != 0 ? Old.Left : ACol;
        G.SetSelectionRect(TGridRect{std::min(Left, ACol), FR, std::max(Left, ACol), G.RowCount() - 1});
        FMouse.SelectAnchor = ACol;
        if (G.ActiveCellShow)
            G.RepaintActiveHeaders(ACol, FR, ACol, G.RowCount() - 1);
        return;
    }
    // HeaderAnchor keeps the pressed column for a fixed-row press, or the pressed row for a
    // fixed-column press.
    if (ARow < FR && ACol >= FC)
        FMouse.HeaderAnchor = ACol;
    else if (ACol < FC && ARow >= FR)
        FMouse.HeaderAnchor = ARow;
}

bool TGridMouse::PressCheckBox(int ACol, int ARow, int X, int Y, bool CanEdit, TShiftState Shift)
{
    // CheckAlwaysActive lets check boxes toggle even in a cell that cannot be edited. The press
    // must also fall inside the box itself.
    if (!(CanEdit || G.ControlLook()->CheckAlwaysActive()) || !G.HasCheckBox(ACol, ARow)
        || !G.PtInCheckBox(ACol, ARow, X, Y))
        return false;
    const int C = G.DisplayToRealCol(ACol);
    G.EndCellEdit();
    if (G.HandleAllocated() && G.CanFocus())
        G.SetFocus();
    // The toggle uses the data column; the displayed column is kept for focus and events.
    G.ToggleCheckBox(C, ARow, true);
    if (G.ShowModified()->Enabled) {
        G.SetRowModified(ARow, true);
        G.InvalidateCell(0, ARow);
    }
    // With HotmailRowSelect, a check box in column 0 also toggles the selection of its row. The
    // highlight is hidden when the current row is not among the selected ones.
    if (ACol == 0 && G.MouseActions()->HotmailRowSelect()) {
        G.SetRowSelected(ARow, !G.IsRowSelected(ARow));
        if (!G.IsRowSelected(G.Row()))
            G.HideSelection();
    }
    bool State = false;
    // Read after the toggle, so State is the new value that both the event and the header
    // check-all use.
    G.GetCheckBoxState(C, ARow, State);
    if (!G.Navigation()->AlwaysEdit && ACol >= G.TStringGrid::FixedCols() && ARow >= G.TStringGrid::FixedRows())
        G.FocusCell(ACol, ARow, true);
    if (G.OnCheckBoxClick)
        G.OnCheckBoxClick(&G, ACol, ARow, State);
    if (G.HideFocusRect)
        G.InvalidateCell(ACol, ARow);
    // A header check box with CheckAllCheck sets every check box in its data column to the
    // header's new state.
    if (ARow < G.TStringGrid::FixedRows() && G.MouseActions()->CheckAllCheck) {
        if (State)
            G.CheckAllInColumn(C);
        else
            G.UncheckAllInColumn(C);
    }
    FireMouseDown(&G, Shift, X, Y);
    G.Click();
    return true;
}

void TGridMouse::PressDisjunct(int ACol, int ARow, TShiftState Shift)
{
    const int FR = G.TStringGrid::FixedRows();
    // With HotmailRowSelect, column 0 belongs to the check boxes, and a press there leaves the row
    // selection alone.
    const bool RowCheck = ACol != 0 || !G.MouseActions()->HotmailRowSelect();
    if (G.MouseActions()->DisjunctRowSelect() && ARow >= FR && RowCheck) {
        if ((Shift & ssCtrl) == 0) {
            FMouse.ClearedOnPress = true;
            // A plain press clears the selected rows. Alt or Shift keeps them, though
            // ClearedOnPress is still set.
            if ((Shift & ssAlt) == 0 && (Shift & ssShift) == 0)
                G.ClearRowSelection();
        } else if (G.IsRowSelected(G.MouseActions()->RowSelectPersistent ? G.DisplayToRealRow(ARow) : ARow)) {
            FMouse.DeselectOnRelease = true;
        }
    }
    if (G.MouseActions()->DisjunctColSelect() && ACol >= G.TStringGrid::FixedCols()) {
        // For columns, any press without Ctrl clears the selection; Alt and Shift give no
        // exception here.
        if ((Shift & ssCtrl) == 0) {
            FMouse.ClearedOnPress = true;
            G.ClearColSelection();
        } else if (G.IsColSelected(ACol)) {
            FMouse.DeselectOnRelease = true;
        }
    }
}

void TGridMouse::DrawFixedButton(int ACol, int ARow, bool Down)
{
    if (!G.HandleAllocated())
        return;
    // The edge is drawn straight onto a window DC, outside painting, so the next paint of the cell
    // covers it. This is why the release invalidates the cell.
    RECT R = G.CellRect(ACol, ARow);
    HDC DC = GetDC(G.Handle());
    DrawEdge(DC, &R, Down ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    ReleaseDC(G.Handle(), DC);
}

void TGridMouse::ClickRadioItem(int ACol, int ARow, int DY, int DX)
{
    // ACol is a data column; focus, colors and the event use the displayed column.
    const int DisplayCol = G.RealToDisplayCol(ACol);
    const TPoint B = G.BaseCell(DisplayCol, ARow);
    if (B.x >= G.TStringGrid::FixedCols() && B.y >= G.TStringGrid::FixedRows())
        G.FocusCell(B.x, B.y, true);
    TCellGraphic* Graphic = G.GetCellGraphicObject(ACol, ARow);
    // The item texts are kept in the graphic's CellBitmap as a TStrings. Without one, the press
    // only moves focus.
    auto* Items = Graphic ? dynamic_cast<TStrings*>(Graphic->CellBitmap) : nullptr;
    if (!Items)
        return;
    const int Size = G.ControlLook()->ControlStyle() > csFlat ? 16 : G.ControlLook()->RadioSize();
    TBitmap Scratch(1, 1);
    // Without a canvas handle, a 1x1 bitmap's canvas is used just to measure text.
    TCanvas* Cv = G.Canvas()->HandleAllocated() ? G.Canvas() : Scratch.Canvas();
    TFont Keep;
    Keep.Assign(Cv->Font());
    TBrush CellBrush;
    TFont CellFont;
    TResolvedCellColors Colors;
    TGridDrawState State = 0;
    // The cell's colors are resolved only to get the font it is painted with, so the measured
    // widths match the drawing.
    G.ResolveCellColors(DisplayCol, ARow, State, false, false, true, &CellBrush, &CellFont, Colors);
    Cv->Font()->Assign(&CellFont);
    const bool Horizontal = Graphic->CellBoolean;
    const int LineH = std::max(Size, Cv->TextHeight("gh"));
    int Start = 0;
    int Chosen = -1;
    for (int I = 0; I < Items->Count(); ++I) {
        // Horizontal items are as wide as their text plus the button size; vertical items are
        // LineH high. With Size 16 and text 14 high, LineH is 16, and a DY of 20 picks item 1 (16
        // < 20 <= 32).
        const int Extent = Horizontal ? Cv->TextWidth(Items->Strings(I)) + Size : LineH;
        const int Pos = Horizontal ? DX : DY;
        // The lower bound is exclusive, so a point exactly on an item's start belongs to the item
        // before it, and an offset of 0 picks none.
        if (Pos > Start && Pos <= Start + Extent) {
            Chosen = I;
            break;
        }
        Start += Extent;
    }
    Cv->Font()->Assign(&Keep);
    if (Chosen < 0)
        return;
    // With CellIndex -1, the choice is stored as the item's text; otherwise only the index
    // changes.
    if (Graphic->CellIndex == -1)
        G.WriteCellText(ACol, ARow, Items->Strings(Chosen));
    else
        Graphic->CellIndex = Chosen;
    // Writing the cell's text back unchanged runs the grid's write handling for the cell even when
    // only CellIndex changed.
    G.WriteCellText(ACol, ARow, G.ReadCellText(ACol, ARow));
    G.InvalidateCell(DisplayCol, ARow);
    if (G.OnRadioClick)
        G.OnRadioClick(&G, DisplayCol, ARow, Chosen);
}

// ---------------------------------------------------------------------------
// Left button up

void TGridMouse::WMLButtonUp(TMessage& Message)
{
    const TPoint P = MessagePoint(Message);
    const int X = P.x;
    const int Y = P.y;
    // Flags from the press and the drag are copied first, then reset, so every early return below
    // leaves clean state for the next press.
    const bool Moved = G.DragDrop().MovedByDrag();
    const bool WidthChanged = FMouse.WidthChanged;
    const bool DeselectOnRelease = FMouse.DeselectOnRelease;
    G.DragDrop().SetMovedByDrag(false);
    FMouse.WidthChanged = false;
    FMouse.DeselectOnRelease = false;
    FMouse.ClearedOnPress = false;
    FMouse.LeftDown = false;
    FMouse.KeepScroll = false;
    FCursorZone = 0;
    ReleaseFixedCell();
    if (G.Look == glListView)
        G.Invalidate();
    // The pressed HTML button is repainted raised. The capture is released only if the grid still
    // holds it.
    if (FMouse.PressedHtmlButton.X >= 0) {
        G.InvalidateCell(G.RealToDisplayCol(FMouse.PressedHtmlButton.X), FMouse.PressedHtmlButton.Y);
        FMouse.PressedHtmlButton = TGridCoord{-1, -1};
        if (GetCapture() == G.Handle())
            ReleaseCapture();
    }
    FMouse.SelectAnchor = -1;
    if (!G.IsDesigning())
        G.DragDrop().HideArrows();
    ReleaseFixedSizing(X, Y);
    // A fixed cell drawn sunken at the press is drawn raised again and repainted.
    if (FMouse.PressedFixedButton && FMouse.PressedButton.X >= 0) {
        DrawFixedButton(FMouse.PressedButton.X, FMouse.PressedButton.Y, false);
        G.InvalidateCell(FMouse.PressedButton.X, FMouse.PressedButton.Y);
    }
    const TGridCoord Cell = G.MouseCoord(X, Y);
    const bool Valid = Cell.X >= 0 && Cell.Y >= 0;
    if (FMouse.PressedButton.X >= 0) {
        const TGridCoord Pressed = FMouse.PressedButton;
        // Whether OnButtonClick fires depends on the cell under the release, not the pressed one;
        // NoDisabledButtonLook makes any release count. The click needs the release inside a cell.
        const bool Editable = G.ControlLook()->NoDisabledButtonLook() || (Valid && G.IsCellEditable(Cell.X, Cell.Y))
                              || FMouse.PressedFixedButton;
        if (Valid && Editable) {
            // Buttons in node rows keep their down state here.
            if (!G.IsNodeRow(Pressed.Y))
                G.SetCellButtonDown(Pressed.X, Pressed.Y, false);
            if (G.OnButtonClick)
                G.OnButtonClick(&G, Pressed.X, Pressed.Y);
        } else if (!FMouse.PressedFixedButton) {
            G.SetCellButtonDown(Pressed.X, Pressed.Y, false);
        }
        FMouse.PressedButton = TGridCoord{-1, -1};
        FMouse.PressedFixedButton = false;
        if (GetCapture() == G.Handle())
            ReleaseCapture();
    }
    G.Sizing().HideSizingHint();
    // A release on a cell button ends here: OnClick and the class library's release do not run.
    if (Valid && G.IsButtonCell(Cell.X, Cell.Y)) {
        const TRect BR = G.GetCellButtonRect(Cell.X, Cell.Y);
        if (PtInRect(&BR, P))
            return;
    }
    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    const bool Sizing = G.GridState() == gsColSizing || G.GridState() == gsRowSizing;
    // During column or row sizing no OnClick fires. In data cells it fires only with editing off.
    if (Valid && !Sizing && (Cell.X < FC || Cell.Y < FR || !G.HasOption(goEditing)) && G.OnClick)
        G.OnClick(&G);
    // Read before the class library's release, which ends the range selection.
    const bool WasSelecting = G.GridState() == gsSelecting;
    // The OLE drag the press prepared never started, so the selection it skipped happens now. A
    // Ctrl release with disjunct rows only toggles the row and skips the rest of the release.
    if (FMouse.OleDragPending) {
        FMouse.OleDragPending = false;
        if (Valid && Cell.X >= FC && Cell.Y >= FR) {
            if (G.MouseActions()->DisjunctRowSelect() && G.DragDropSettings()->OleDropSource) {
                if ((KeyboardShift() & ssCtrl) != 0) {
                    G.SetRowSelected(Cell.Y, !G.IsRowSelected(Cell.Y));
                    return;
                }
                G.ClearRowSelection();
            }
            // Column 0 of the old and the new current row is repainted.
            G.InvalidateCell(0, G.Row());
            if (G.HasOption(goRowSelect))
                G.SetSelectionRect(TGridRect{FC, Cell.Y, G.ColCount() - 1, Cell.Y});
            else
                G.FocusCell(Cell.X, Cell.Y, true);
            G.InvalidateCell(0, Cell.Y);
        }
    }
    // The press flag is restored only for ReleaseDisjunct, then cleared again.
    FMouse.DeselectOnRelease = DeselectOnRelease;
    if (Valid)
        ReleaseDisjunct(Cell.X, Cell.Y);
    FMouse.DeselectOnRelease = false;

    // A move drag is ended before the class library's release handling.
    const bool MoveEnded = G.DragDrop().EndMoveDrag(X, Y);
    Host.BaseWndProc(Message);
    if (WasSelecting)
        G.Click();
    // OnSelectionResize fires before the paste and OnSelectionResized after it. Both get the
    // rectangle from the press and the one at release.
    if (FMouse.SelectionResizing) {
        FMouse.SelectionResizing = false;
        const TGridRect Now = G.Selection();
        if (G.OnSelectionResize)
            G.OnSelectionResize(&G, FMouse.SelectionBeforeResize, Now);
        G.PasteSelectionFromClipboard();
        if (G.OnSelectionResized)
            G.OnSelectionResized(&G, FMouse.SelectionBeforeResize, Now);
    }
    // Sorting and header events follow only a plain click: nothing moved or sized, and the release
    // was inside a cell.
    if (Moved || G.DragDrop().MovedByDrag() || WidthChanged || MoveEnded || Sizing || !Valid)
        return;
    HeaderClick(Cell.X, Cell.Y, X, Y, KeyboardShift());
}

void TGridMouse::ReleaseFixedSizing(int X, int Y)
{
    // Ending either sizing means clearing Active, drawing the line once more at LinePos and
    // letting go of the capture.
    auto Release = [this](TGridSizing::TFixedSizing& S, bool Col) {
        S.Active = false;
        if (Col)
            Host.DrawColSizingLine(S.LinePos);
        else
            Host.DrawRowSizingLine(S.LinePos);
        if (GetCapture() == G.Handle())
            ReleaseCapture();
    };
    // The new size: the pointer's place less the sizes before the column (row).
    if (G.Sizing().FixedCol().Active) {
        Release(G.Sizing().FixedCol(), true);
        const int I = G.Sizing().FixedCol().Index;
        int W = G.MirroredX(X);
        // The fixed column's width is the pointer's distance from the start of the column. With
        // widths 30 and 50 before column 2 and a mirrored X of 140, the width is 60. A negative
        // result becomes 0.
        for (int C = 0; C < I; ++C)
            W -= G.ColWidths(C);
        G.SetColWidths(I, std::max(0, W));
        if (G.OnEndColumnSize)
            G.OnEndColumnSize(&G, I);
        const int Asked = G.ColWidths(I);
        W = Asked;
        // OnUpdateColumnSize can change the width once more; it is applied only if the handler
        // changed it.
        if (G.OnUpdateColumnSize)
            G.OnUpdateColumnSize(&G, I, W);
        if (W != Asked)
            G.SetColWidths(I, W);
    }
    if (G.Sizing().FixedRow().Active) {
        Release(G.Sizing().FixedRow(), false);
        const int I = G.Sizing().FixedRow().Index;
        // Rows use Y unmirrored and have no update event.
        int H = Y;
        for (int R = 0; R < I; ++R)
            H -= G.RowHeights(R);
        G.SetRowHeights(I, std::max(0, H));
        if (G.OnEndRowSize)
            G.OnEndRowSize(&G, I);
    }
}

void TGridMouse::ReleaseDisjunct(int ACol, int ARow)
{
    const int FR = G.TStringGrid::FixedRows();
    // In disjunct row mode, a release on the node button of column 0 is left alone. Otherwise the
    // range becomes selected rows, and a row marked at the press is deselected.
    if (G.MouseActions()->DisjunctRowSelect() && !(ACol == 0 && G.IsNodeRow(ARow))) {
        G.RangeToRowSelection(false);
        if (FMouse.DeselectOnRelease && ARow >= FR)
            G.SetRowSelected(G.MouseActions()->RowSelectPersistent ? G.DisplayToRealRow(ARow) : ARow, false);
    }
    // Columns work the same way: the range becomes selected columns, and a column marked at the
    // press is deselected.
    if (G.MouseActions()->DisjunctColSelect()) {
        G.RangeToColSelection(false);
        if (FMouse.DeselectOnRelease && ACol >= G.TStringGrid::FixedCols())
            G.SetColSelected(ACol, false);
    }
}

// A release on a header cell: the check box or radio mouse-up events, then
// sorting by the column when the press and the release were both on the
// sort row.
void TGridMouse::HeaderClick(int ACol, int ARow, int X, int Y, TShiftState Shift)
{
    const int C = G.DisplayToRealCol(ACol);
    // Fixed columns produce no events or sort unless SortSettings FixedCols is on.
    if (ACol < G.TStringGrid::FixedCols() && !G.SortSettings()->FixedCols)
        return;
    if (G.HasCheckBox(ACol, ARow) && G.OnCheckBoxMouseUp) {
        bool State = false;
        G.GetCheckBoxState(C, ARow, State);
        G.OnCheckBoxMouseUp(&G, C, ARow, State);
    }
    int Index = 0;
    if (G.IsRadioCell(ACol, ARow) && G.GetRadioIndex(ACol, ARow, Index) && G.OnRadioMouseUp)
        G.OnRadioMouseUp(&G, C, ARow, Index);
    // Set by a double-click auto-size; it makes the release that follows skip sorting, and it is
    // cleared here.
    if (FMouse.AutoSizeDone) {
        FMouse.AutoSizeDone = false;
        return;
    }
    const TRect R = G.CellRect(ACol, ARow);
    // A release near a sizable border of row 0 is a sizing click, not a sort.
    if (ARow == 0 && G.HasOption(goColSizing) && NearBorder(R, X))
        return;
    if (InFixedDropDownStrip(R, X) || G.HasFixedDropDown(ACol, ARow))
        return;
    const int SortRow = G.SortSettings()->Row;
    // Sorting needs both the press and the release on the sort row, at least one fixed row, Show
    // on, more than two rows, and the release outside any check box.
    const bool Sortable = ARow == SortRow && FMouse.PressCell.Y == SortRow && G.TStringGrid::FixedRows() > 0
                          && !G.PtInCheckBox(ACol, ARow, X, Y) && G.SortSettings()->Show && G.RowCount() > 2;
    if (!Sortable)
        return;
    // Ignored columns start out unsortable, and OnCanSort may change that either way. A refused
    // sort only repaints the header cell.
    bool DoSort = !G.IsIgnoredColumn(C);
    if (G.OnCanSort)
        G.OnCanSort(&G, C, DoSort);
    if (!DoSort) {
        G.InvalidateCell(ACol, ARow);
        return;
    }
    ClickSort(C, Shift);
}

void TGridMouse::ClickSort(int RealCol, TShiftState Shift)
{
    G.EndCellEdit();
    // The row-order list is rebuilt whenever its length no longer matches the row count.
    if (G.RowOrder()->Count() != G.RowCount())
        G.InitRowOrder();
    // Column merges are split before sorting and made again afterwards.
    if (G.SortSettings()->AutoColumnMerge)
        G.SplitAllColumnMerges();
    const int KeepLeft = G.LeftCol();
    const TSortDirection Init = G.SortSettings()->InitSortDirection;
    const TSortDirection Other = Init == sdAscending ? sdDescending : sdAscending;
    if (G.SortSettings()->IndexShow) {
        TSortIndexList* L = G.Sorter().SortIndexes();
        const int Found = L->FindSortColumn(RealCol);
        // Shift adds the column to the sort list, or flips its direction if it is already listed.
        // A plain click on the only sort column flips it; any other plain click restarts the list
        // with this column.
        if ((Shift & ssShift) != 0) {
            if (Found >= 0)
                L->ToggleSortDirection(RealCol);
            else
                L->AddSortColumn(RealCol, Other == sdAscending);
        } else if (L->Count() == 1 && Found == 0) {
            L->ToggleSortDirection(RealCol);
        } else {
            L->Clear();
            L->AddSortColumn(RealCol, Other == sdAscending);
        }
        if (G.HasNodes())
            G.SortNodeGroupsIndexed();
        else
            G.SortRowsIndexed();
        // Column records the first sort column, or -1 when the list is empty.
        G.SortSettings()->Column = L->Count() > 0 ? L->GetSortColumn(0) : -1;
    } else {
        bool Restored = false;
        // A second click on the sort column flips the direction. With UndoSort, a flip away from
        // the initial direction restores the original order instead. With ascending initial,
        // clicks then run: ascending sort, original order, ascending sort again.
        if (G.SortSettings()->Column == RealCol) {
            G.SortSettings()->Direction = G.SortSettings()->Direction == sdAscending ? sdDescending : sdAscending;
            if (G.SortSettings()->Direction != Init && G.SortSettings()->UndoSort) {
                G.RestoreRowOrder();
                G.SortSettings()->Column = -1;
                Restored = true;
            }
        } else {
            G.SortSettings()->Direction = Init;
            G.SortSettings()->Column = RealCol;
        }
        if (!Restored) {
            if (G.HasNodes())
                G.SortNodeGroups();
            else
                G.SortRows();
        }
    }
    if (G.HasOption(goRowSelect) && G.Navigation()->KeepHorizScroll)
        G.SetLeftCol(KeepLeft);
    if (G.SortSettings()->AutoColumnMerge)
        G.MergeListedColumns();
    G.Invalidate();
    // OnClickSort receives the resulting Column, which is -1 after an undo.
    if (G.OnClickSort)
        G.OnClickSort(&G, G.SortSettings()->Column);
}

void TGridMouse::Click()
{
    // The inherited click runs first; then editing starts on the current cell.
    Host.BaseClick();
    G.BeginCellEdit(G.Col(), G.Row());
}

// ---------------------------------------------------------------------------
// Right button and double click

void TGridMouse::WMRButtonDown(TMessage& Message)
{
    const TPoint P = MessagePoint(Message);
    // The class library handles the press first; the right-click selection follows.
    Host.BaseWndProc(Message);
    const TGridCoord Cell = G.MouseCoord(P.x, P.y);
    if (Cell.X < 0 || Cell.Y < 0)
        return;
    const bool Fixed = Cell.X < G.TStringGrid::FixedCols() || Cell.Y < G.TStringGrid::FixedRows();
    if (G.MouseActions()->SelectOnRightClick && !Fixed) {
        // A cell already selected keeps the selection, and only OnSelectCell is called.
        if (G.IsCellSelected(Cell.X, Cell.Y)) {
            bool CanSelect = true;
            if (G.OnSelectCell)
                G.OnSelectCell(&G, Cell.X, Cell.Y, CanSelect);
        } else {
            const TPoint B = G.BaseCell(Cell.X, Cell.Y);
            const int KeepLeft = G.LeftCol();
            G.FocusCell(B.x, B.y, true);
            if (G.Navigation()->KeepHorizScroll)
                G.SetLeftCol(KeepLeft);
        }
        if (G.MouseActions()->DisjunctRowSelect()) {
            if ((KeyboardShift() & ssCtrl) != 0) {
                G.SetRowSelected(Cell.Y, !G.IsRowSelected(Cell.Y));
            } else if (G.SelectedRowCount() < 2 || !G.PopupMenu() || !G.IsRowSelected(Cell.Y)) {
                G.ClearRowSelection();
                G.SetRowSelected(Cell.Y, true);
            }
        }
    }
    // Fires for fixed cells as well.
    if (G.OnRightClickCell)
        G.OnRightClickCell(&G, Cell.Y, Cell.X);
}

void TGridMouse::WMRButtonUp(TMessage& Message)
{
    const TGridState S = G.GridState();
    const TCursor Cur = Screen->Cursor();
    // While rows or columns are being moved with a drag cursor, the right-button release is
    // swallowed so the class library does not act on it.
    if (G.EnhRowColMove && (S == gsColMoving || S == gsRowMoving) && (Cur == crDrag || Cur == crNoDrop)) {
        Message.Result = 0;
        return;
    }
    Host.BaseWndProc(Message);
}

void TGridMouse::WMLButtonDblClk(TMessage& Message)
{
    const TPoint P = MessagePoint(Message);
    // InternalMoveLock is saved and restored on every return below.
    const bool Lock = G.InternalMoveLock;
    if (G.MouseActions()->RangeSelectAndEdit)
        G.InternalMoveLock = true;
    TGridCoord Cell = G.MouseCoord(P.x, P.y);
    // A double click to the right of the last column is treated as one on the last column's top
    // row, for example (5, 0) with six columns, unless FixedRowAlways is set.
    if (Cell.X < 0 && Cell.Y >= 0 && P.x >= 0) {
        if (G.FixedRowAlways) {
            Host.BaseWndProc(Message);
            G.InternalMoveLock = Lock;
            return;
        }
        Cell = TGridCoord{G.ColCount() - 1, 0};
    }
    const int FC = G.TStringGrid::FixedCols();
    if (Cell.X >= 0 && Cell.Y >= 0 && Cell.Y < G.TStringGrid::FixedRows() && G.HasOption(goColSizing)
        && G.MouseActions()->AutoSizeColOnDblClick) {
        const TRect R = G.CellRect(Cell.X, Cell.Y);
        int Target = -1;
        // Near a left border, the column before is sized; near a right border, this column. A
        // fixed column is never the target.
        if (std::abs(P.x - R.left) < 4 && Cell.X - 1 >= FC)
            Target = Cell.X - 1;
        else if (std::abs(P.x - R.right) < 4 && Cell.X >= FC)
            Target = Cell.X;
        if (Target >= 0) {
            // Set even when OnColumnSize refuses, so the release that follows does not sort.
            FMouse.AutoSizeDone = true;
            bool Allow = true;
            if (G.OnColumnSize)
                G.OnColumnSize(&G, Target, Allow);
            if (Allow) {
                G.AutoSizeColumn(Target);
                if (G.OnEndColumnSize)
                    G.OnEndColumnSize(&G, Target);
            }
            G.InternalMoveLock = Lock;
            return;
        }
    }
    if (Cell.X >= 0 && Cell.Y >= 0 && G.IsButtonCell(Cell.X, Cell.Y)) {
        const TRect BR = G.GetCellButtonRect(Cell.X, Cell.Y);
        if (PtInRect(&BR, P)) {
            G.InternalMoveLock = Lock;
            return;
        }
    }
    // A double click on a cell button does nothing; anywhere else, the class library gets it and
    // OnDblClickCell fires.
    Host.BaseWndProc(Message);
    if (Cell.X >= 0 && Cell.Y >= 0 && G.OnDblClickCell)
        G.OnDblClickCell(&G, Cell.Y, Cell.X);
    if (Cell.X >= 0 && Cell.Y >= 0) {
        const bool FixedRow = Cell.Y < G.TStringGrid::FixedRows();
        const bool FixedCol = Cell.X < FC;
        if (G.MouseActions()->EditOnDblClickOnly() && !FixedRow && !FixedCol) {
            const bool Range = G.MouseActions()->RangeSelectAndEdit;
            // RangeSelectAndEdit is forced on only while the editability test and StartCellEdit
            // run, then restored.
            G.MouseActions()->RangeSelectAndEdit = true;
            if (G.IsCellEditable(Cell.X, Cell.Y)) {
                G.SetOptions(G.Options() | goEditing);
                G.StartCellEdit();
            }
            G.MouseActions()->RangeSelectAndEdit = Range;
        } else if (G.MouseActions()->RangeSelectAndEdit && !FixedRow && !FixedCol && G.IsCellEditable(Cell.X, Cell.Y)) {
            G.SetOptions(G.Options() | goEditing);
            const TPoint B = G.BaseCell(Cell.X, Cell.Y);
            const TRect R = G.CellRect(B.x, B.y);
            Host.GridMouseDown(mbLeft, 0, R.left + 4, R.top + 4);
        }
        // Fixed rows and columns set to fceDblClick open their own editor.
        if ((G.MouseActions()->FixedRowsEdit == fceDblClick && FixedRow)
            || (G.MouseActions()->FixedColsEdit == fceDblClick && FixedCol))
            G.EditFixedCell(Cell.X, Cell.Y);
    }
    G.InternalMoveLock = Lock;
}
