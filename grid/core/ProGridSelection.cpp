// Selection: whether a cell may become current, the selection rectangle,
// the disjunct row and column selections, the modified-row marks and the
// repaint operations for a cell, row, column or rectangle.

#include <algorithm>

#include "grid/core/FloatingFooter.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"

bool IsPackedWideCell(TProStringGrid* Grid, int ACol, int ARow)
{
    const String S = Grid->ReadCellText(ACol, ARow);
    return S.size() >= 2 && S[0] == '|' && S[1] == '\\';
}

// Decides whether the base grid may move the current cell to (ACol, ARow). False refuses the move,
// even when this method has already moved or scrolled elsewhere itself. During an internal move
// lock, a merge key move, or while the grid has no parent, every check is skipped and the move is
// allowed.
bool TProStringGrid::SelectCell(int ACol, int ARow)
{
    if (InternalMoveLock || MergeKeyMove || !Parent())
        return true;
    // A program's display-text handler hears of the cell being selected:
    // it is asked for the cell's text here and again once the selection is
    // made (the texts themselves are not needed).
    if (ACol >= 0 && ARow >= 0)
        ReadCellText(ACol, ARow);
    if (FFloatingFooter->Visible()) {
        const bool FixedLastRow = FFloatingFooter->FooterStyle() == fsFixedLastRow;
        // With a fixed-last-row footer, a target below the visible rows scrolls so that it becomes
        // the last visible row. For example, TopRow 5, VisibleRowCount 10, FixedRows 1 and ARow 15
        // give SetTopRow(15 - 10 + 1) = 6.
        if (FixedLastRow && ARow >= TopRow() + VisibleRowCount())
            SetTopRow(ARow - VisibleRowCount() + TStringGrid::FixedRows());
        if (!FixedLastRow)
            RepaintFloatingFooter();
        // A row that reaches under the footer's strip moves up by one.
        const TControl* Footer = FooterLink().MadeStrip();
        // The footer's own last row is left out when the footer is fixed. A non-empty CellRect is
        // required before the bottom edge is compared with the strip's top, which has a two-pixel
        // tolerance.
        if (ACol >= 0 && ARow >= 0 && ARow < RowCount() - (FixedLastRow ? 1 : 0) && Footer != nullptr) {
            const TRect R = CellRect(ACol, ARow);
            if (R.bottom > R.top && R.top + RowHeights(ARow) > Footer->Top() + 2)
                SetTopRow(TopRow() + 1);
        }
        // The fixed footer row itself can never become current.
        if (FixedLastRow && ARow == RowCount() - 1)
            return false;
    }
    if (ACol < 0 || ARow < 0)
        return false;
    // Without range selection, a cell hidden under a merge sends the focus to the merge's base
    // cell and refuses the original target. It may also open the editor there, in direct-edit mode
    // or for an always-visible combo box.
    if (IsCoveredCell(ACol, ARow) && !HasOption(goRangeSelect)) {
        const TPoint Base = BaseCell(ACol, ARow);
        const int BX = static_cast<int>(Base.x);
        const int BY = static_cast<int>(Base.y);
        MoveToCell(BX, BY);
        RepaintCell(BX, BY);
        if (FMouseActions->DirectEdit || (ControlLook()->DropDownAlwaysVisible() && HasComboBox(BX, BY)))
            StartCellEdit();
        return false;
    }
    // One Allow flag is shared by the three change events, so a handler sees what an earlier one
    // decided. OnCellChanging is skipped while AdvanceLock is set.
    bool Allow = true;
    if (ARow != Row() && OnRowChanging)
        OnRowChanging(this, Row(), ARow, Allow);
    if (ACol != Col() && OnColChanging)
        OnColChanging(this, Col(), ACol, Allow);
    if ((ARow != Row() || ACol != Col()) && !AdvanceLock && OnCellChanging)
        OnCellChanging(this, Row(), Col(), ARow, ACol, Allow);
    // The events above have already fired when column 0 of a node grid is refused here; with row
    // select that column stays selectable.
    if (ACol == 0 && HasNodes() && !HasOption(goRowSelect))
        return false;
    if (!Allow)
        return false;

    // The editing link gets the last veto, after every event handler has allowed the move.
    if (!EditingLink().SelectCellEditing(ACol, ARow))
        return false;

    // The old selection and current cell are captured before the base grid moves, so that both the
    // old and the new positions can be repainted.
    const TGridRect OldSel = Selection();
    const int OldCol = Col();
    const int OldRow = Row();
    // Fixed cells are refused without asking the base grid.
    const bool Result = IsFixedCell(ACol, ARow) ? false : TBaseGrid::SelectCell(ACol, ARow);

    // The row indicator is drawn in column 0 of the current row only.
    if (!FRowIndicator->Empty() && TStringGrid::FixedCols() > 0) {
        // Both the old and the new row are repainted so that the indicator disappears from one and
        // appears on the other.
        RedrawCell(0, OldRow);
        RedrawCell(0, ARow);
    }
    if (ActiveCellShow) {
        RepaintActiveHeaders(OldCol, OldRow, ACol, ARow);
        // A range selection's headers light up from its far corner too.
        if (OldSel.Left != OldCol && OldSel.Top != OldRow)
            RepaintActiveHeaders(OldSel.Left, OldSel.Top, ACol, ARow);
    }
    if (ActiveRowShow()) {
        RedrawRow(ARow);
        // OldSel.Top stands for the previous active row, which loses its highlight.
        RedrawRow(OldSel.Top);
    }
    // OnRowUpdate fires once for each change of the reported row and never while loading. The
    // stored row is updated before the event, and the handler receives the previous value.
    if (!IsLoading() && ARow != FSelectionLists->LastReportedRow()) {
        const int Old = FSelectionLists->LastReportedRow();
        FSelectionLists->SetLastReportedRow(ARow);
        if (OnRowUpdate)
            OnRowUpdate(this, Old, ARow);
    }
    ReadCellText(DisplayToRealCol(ACol), ARow);
    return Result;
}

// The To corner becomes the current cell, and the rectangle is set only afterwards. From and To
// are passed into the rectangle unsorted.
void TProStringGrid::SelectCellRange(int FromCol, int ToCol, int FromRow, int ToRow)
{
    SetCurrentRow(ToRow);
    SetCol(ToCol);
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

void TProStringGrid::SetSelectionRect(const TGridRect& R)
{
    SetSelection(R);
    // Row 0 and column 0 are repainted so that the active headers follow the new rectangle.
    if (ActiveCellShow) {
        RedrawRow(0);
        RedrawCol(0);
    }
}

void TProStringGrid::MoveToCell(int ACol, int ARow) { MoveColRow(ACol, ARow, true, true); }

void TProStringGrid::ScrollToCell(int ACol, int ARow)
{
    // Any index outside the grid does nothing.
    if (ACol >= ColCount() || ARow >= RowCount() || ACol < 0 || ARow < 0)
        return;
    int NewLeft = LeftCol();
    int NewTop = TopRow();
    // An axis that is already in view keeps its scroll position. An axis out of view is centred
    // and then clamped. For example, ColCount 50, VisibleColCount 10 and FixedCols 1 give NewLeft
    // 40 for ACol 45, but ACol 48 gives 43, which is clamped to 50 - 10 + 1 = 41.
    if (ACol < LeftCol() || ACol >= LeftCol() + VisibleColCount()) {
        SetCol(ACol);
        NewLeft = std::max(ACol - VisibleColCount() / 2, TStringGrid::FixedCols());
    }
    if (ARow < TopRow() || ARow >= TopRow() + VisibleRowCount()) {
        SetCurrentRow(ARow);
        NewTop = std::max(ARow - VisibleRowCount() / 2, TStringGrid::FixedRows());
    }
    SetLeftCol(std::min(NewLeft, ColCount() - VisibleColCount() + 1));
    SetTopRow(std::min(NewTop, RowCount() - VisibleRowCount() + 1));
}

// ---------------------------------------------------------------------------
// Disjunct selections

bool TProStringGrid::IsRowSelected(int ARow)
{
    // The bound includes hidden rows, so ARow is a real row index, and anything outside it throws.
    // In disjunct mode the flags decide; otherwise the range test works with either row order.
    if (ARow < 0 || ARow >= RowCount() + HiddenRowCount())
        throw EProGridError("Invalid row accessed");
    if (FMouseActions->DisjunctRowSelect())
        return FRowSelectFlags.Get(ARow) == 1;
    const TGridRect S = Selection();
    return ARow >= std::min(S.Top, S.Bottom) && ARow <= std::max(S.Top, S.Bottom);
}

// Column selection is always read from the flags, whatever the selection mode.
bool TProStringGrid::IsColSelected(int ACol)
{
    if (ACol < 0 || ACol >= ColCount())
        throw EProGridError("Invalid column accessed");
    return FColSelectFlags.Get(ACol) == 1;
}

void TProStringGrid::SetRowSelected(int ARow, bool Selected)
{
    if (ARow < 0 || ARow >= RowCount() + HiddenRowCount())
        throw EProGridError("Invalid row accessed");
    // OnRowDisjunctSelect can veto the change, and then neither the flags nor the lists are
    // touched.
    bool Allow = true;
    if (OnRowDisjunctSelect)
        OnRowDisjunctSelect(this, ARow, Selected, Allow);
    if (!Allow)
        return;
    const int Was = FRowSelectFlags.Get(ARow);
    FRowSelectFlags.Set(ARow, FRowSelectFlags.Get(ARow));
    if (Selected) {
        // A repaint happens only when the state actually changes; the real row is mapped to its
        // display row for painting. OnRowDisjunctSelected fires even when nothing changed.
        if (Was != 1)
            RedrawRow(RealToDisplayRow(ARow));
        FRowSelectFlags.Set(ARow, 1);
        FSelectionLists->SetRowListed(ARow, true);
    } else {
        if (Was != 0)
            RedrawRow(RealToDisplayRow(ARow));
        FRowSelectFlags.Set(ARow, 0);
        FSelectionLists->SetRowListed(ARow, false);
    }
    if (OnRowDisjunctSelected)
        OnRowDisjunctSelected(this, ARow);
}

void TProStringGrid::SetColSelected(int ACol, bool Selected)
{
    if (ACol < 0 || ACol >= ColCount())
        throw EProGridError("Invalid column accessed");
    // Columns have no veto event and no selection list; only the flag and a repaint on change are
    // involved.
    const int V = Selected ? 1 : 0;
    if (FColSelectFlags.Get(ACol) != V)
        RedrawCol(ACol);
    FColSelectFlags.Set(ACol, V);
}

void TProStringGrid::ClearRowSelection()
{
    // Each set flag repaints its row before being cleared, and then the selected-rows list is
    // emptied as well.
    auto& Items = FRowSelectFlags.Items();
    for (std::size_t I = 0; I < Items.size(); ++I) {
        if (Items[I])
            RedrawRow(RealToDisplayRow(static_cast<int>(I)));
        Items[I] = 0;
    }
    FSelectionLists->SelectedRows()->Clear();
}

void TProStringGrid::ClearColSelection()
{
    auto& Items = FColSelectFlags.Items();
    for (std::size_t I = 0; I < Items.size(); ++I) {
        if (Items[I])
            RedrawCol(static_cast<int>(I));
        Items[I] = 0;
    }
}

void TProStringGrid::RangeToRowSelection(bool AllRows)
{
    const TGridRect S = Selection();
    const int Top = std::min(S.Top, S.Bottom);
    const int Bottom = std::max(S.Top, S.Bottom);
    // Only non-fixed rows are visited. With AllRows, rows outside the rectangle are deselected
    // too; without it, only rows inside are selected. For example, Top 3 and Bottom 5 with AllRows
    // false select rows 3, 4 and 5 and leave the rest alone.
    for (int R = TStringGrid::FixedRows(); R < RowCount(); ++R) {
        const bool Inside = R >= Top && R <= Bottom;
        if (AllRows || Inside)
            SetRowSelected(FMouseActions->RowSelectPersistent ? DisplayToRealRow(R) : R, Inside);
    }
}

// Columns follow the same rule as RangeToRowSelection, without the persistent row mapping.
void TProStringGrid::RangeToColSelection(bool AllCols)
{
    const TGridRect S = Selection();
    const int Left = std::min(S.Left, S.Right);
    const int Right = std::max(S.Left, S.Right);
    for (int C = TStringGrid::FixedCols(); C < ColCount(); ++C) {
        const bool Inside = C >= Left && C <= Right;
        if (AllCols || Inside)
            SetColSelected(C, Inside);
    }
}

int TProStringGrid::SelectedRowCount()
{
    // In disjunct mode only flags equal to 1 are counted; otherwise the result is the rectangle's
    // height, so Top 2 and Bottom 6 give 5.
    if (FMouseActions->DisjunctRowSelect())
        return static_cast<int>(std::count(FRowSelectFlags.Items().begin(), FRowSelectFlags.Items().end(), 1));
    const TGridRect S = Selection();
    return std::abs(S.Bottom - S.Top) + 1;
}

bool TProStringGrid::IsCellSelected(int ACol, int ARow)
{
    // Fixed cells are never selected. Disjunct rows take precedence over disjunct columns.
    if (ARow < TStringGrid::FixedRows() || ACol < TStringGrid::FixedCols())
        return false;
    if (FMouseActions->DisjunctRowSelect())
        return IsRowSelected(FMouseActions->RowSelectPersistent ? DisplayToRealRow(ARow) : ARow);
    if (FMouseActions->DisjunctColSelect())
        return IsColSelected(ACol);
    const TGridRect S = Selection();
    return S.Left <= ACol && ACol <= S.Right && S.Top <= ARow && ARow <= S.Bottom;
}

bool TProStringGrid::IsRowModified(int ARow) const { return FModifiedRowFlags.Get(ARow) == 1; }

void TProStringGrid::SetRowModified(int ARow, bool Modified)
{
    // The modified mark lives in column 0 of the row, so only that cell is repainted.
    FModifiedRowFlags.Set(ARow, Modified ? 1 : 0);
    RedrawCell(0, ARow);
}

// ---------------------------------------------------------------------------
// Repaints: each invalidates part of the window; none paints directly.

void TProStringGrid::RedrawCell(int ACol, int ARow)
{
    // Nothing is invalidated without a window handle or while updates are held.
    if (!HandleAllocated() || FUpdates.UpdateHeld())
        return;
    // The merged rectangle covers the whole merge; an empty rectangle, for a cell out of view, is
    // skipped. The background is erased here, unlike in the row and column repaints.
    const TRect R = MergedCellRect(ACol, ARow);
    if (R.right > R.left && R.bottom > R.top)
        InvalidateRect(Handle(), &R, TRUE);
}

void TProStringGrid::RedrawRow(int ARow)
{
    if (!HandleAllocated() || FUpdates.UpdateHeld() || ARow < 0 || ARow >= RowCount())
        return;
    const TRect A = CellRect(0, ARow);
    // The strip runs from column 0 to just past the last visible column, clamped to ColCount - 1.
    const TRect B = CellRect(std::min(LeftCol() + VisibleColCount(), ColCount() - 1), ARow);
    // Column 0 is at the right of a mirrored grid.
    TRect R{std::min(A.left, B.left), A.top, std::max(A.right, B.right), std::max(A.bottom, B.bottom)};
    if (R.bottom > R.top)
        InvalidateRect(Handle(), &R, FALSE);
}

void TProStringGrid::RedrawCol(int ACol)
{
    if (!HandleAllocated() || FUpdates.UpdateHeld() || ACol < 0 || ACol >= ColCount())
        return;
    const TRect A = CellRect(ACol, TopRow());
    // The strip runs from TopRow to just past the last visible row, clamped to RowCount - 1.
    const TRect B = CellRect(ACol, std::min(TopRow() + VisibleRowCount(), RowCount() - 1));
    TRect R{A.left, A.top, std::max(A.right, B.right), std::max(A.bottom, B.bottom)};
    if (R.right > R.left)
        InvalidateRect(Handle(), &R, FALSE);
}

void TProStringGrid::RedrawGridRect(const TGridRect& G)
{
    if (!HandleAllocated() || FUpdates.UpdateHeld())
        return;
    // Any negative corner leaves the rectangle unrepainted.
    if (G.Left < 0 || G.Top < 0 || G.Right < 0 || G.Bottom < 0)
        return;
    const TRect A = CellRect(G.Left, G.Top);
    const TRect B = CellRect(G.Right, G.Bottom);
    // When either corner is out of view its rectangle is empty, so the whole grid is invalidated
    // instead.
    if (IsRectEmpty(&A) || IsRectEmpty(&B)) {
        Invalidate();
        return;
    }
    TRect U;
    UnionRect(&U, &A, &B);
    InvalidateRect(Handle(), &U, TRUE);
}
