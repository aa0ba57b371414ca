// The grid's keyboard part: the keys while the grid itself has the focus,
// its own rules for Enter and F2, Home and End, click controls, nodes, fixed
// cells, rows appended, inserted and deleted, the clipboard keys, Ctrl+A and
// disjunct selection, before and after the base grid's key handling; the
// character rules and the incremental goto in a sorted column.
#include <algorithm>

#include "framework/Codepage.h"
#include "framework/Form.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/GridLocaleFormats.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"
#include "grid/core/SearchFooter.h"
#include "grid/interaction/SearchPanel.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridKeyboard.h"

namespace {

// KeyDownEnterRules handles exactly these two keys before the base handling, and KeyDown tests
// them again afterwards, using the key value it saved before BaseKeyDown could clear it.
bool IsEnterOrF2(Word Key) { return Key == VK_RETURN || Key == VK_F2; }

// Searches a copy of the text with every letter uppercased, so "<control", "<Control" and
// "<CONTROL" all match. A match leads KeyDownEnterRules to swallow Enter or F2, and leads KeyDown
// to focus the cell's control.
bool HasControlTag(const String& S)
{
    String U = S;
    // The character goes through unsigned char because toupper is undefined for negative values
    // other than EOF. This matters for bytes above 127 when char is signed.
    std::transform(U.begin(), U.end(), U.begin(), [](char C) { return static_cast<char>(toupper(static_cast<unsigned char>(C))); });
    return U.find("<CONTROL") != String::npos;
}

// Compares all four edges. KeyDown uses it to detect whether the key changed the selection.
bool SameRect(const TGridRect& A, const TGridRect& B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// Holds the grid's repaint for the lifetime of the guard when asked to.
class TUpdateHold {
public:
    // Nothing is held on construction; only Hold begins the update.
    explicit TUpdateHold(TProStringGrid* AGrid) : FGrid(AGrid) {}
    // EndUpdate runs only when Hold ran. Every return in KeyDown therefore releases the hold
    // exactly once, including the early ones.
    ~TUpdateHold()
    {
        if (FHeld)
            FGrid->EndUpdate();
    }
    // Copying is forbidden: two guards would both call EndUpdate for a single BeginUpdate.
    TUpdateHold(const TUpdateHold&) = delete;
    TUpdateHold& operator=(const TUpdateHold&) = delete;
    // Repeated calls are harmless. BeginUpdate is called at most once, which matches the single
    // EndUpdate in the destructor.
    void Hold()
    {
        if (!FHeld)
            FGrid->BeginUpdate();
        FHeld = true;
    }

private:
    TProStringGrid* FGrid;
    bool FHeld = false;
};

} // namespace

// This raises the grid's OnKeyDown for keys that this part handles itself. The callers then set
// Key to 0, so the base handling never sees those keys.
void TGridKeyboard::FireKeyDown(Word Key, TShiftState Shift)
{
    if (G.OnKeyDown)
        G.OnKeyDown(&G, Key, Shift);
}

// Arrows and page keys that only scroll (MoveScrollOnly); true when handled.
bool TGridKeyboard::KeyDownScrollOnly(Word Key)
{
    // The number of visible rows serves as the page size.
    const int Visible = G.VisibleRowCount();
    switch (Key) {
    case VK_PRIOR:
        // PageUp moves back by one page but never into the fixed rows. With FixedRows 1 and
        // Visible 10, TopRow 25 becomes 15, while TopRow 8 becomes 1 because 11 < 8 fails.
        G.SetTopRow(Visible + G.FixedRows() < G.TopRow() ? G.TopRow() - Visible : G.FixedRows());
        return true;
    case VK_NEXT:
        // PageDown scrolls only when rows remain below the shown page. With RowCount 30 and
        // Visible 10, TopRow 15 moves to 25, while TopRow 20 stays because 30 < 30 fails.
        if (Visible + G.TopRow() < G.RowCount())
            G.SetTopRow(G.TopRow() + Visible);
        return true;
    // End brings the last page into view by making RowCount - Visible the top row.
    case VK_END: G.SetTopRow(G.RowCount() - Visible); return true;
    case VK_HOME: G.SetTopRow(G.FixedRows()); return true;
    case VK_UP:
        if (G.TopRow() > G.FixedRows())
            G.SetTopRow(G.TopRow() - 1);
        return true;
    case VK_DOWN:
        if (Visible + G.TopRow() < G.RowCount())
            G.SetTopRow(G.TopRow() + 1);
        return true;
    // Any other key is not handled here, and KeyDown continues with its normal rules.
    default: return false;
    }
}

// Enter and F2 before the base handling: opening an edit where the mouse
// settings keep goEditing off, refusing read-only cells. True ends the key.
bool TGridKeyboard::KeyDownEnterRules(Word& Key, TShiftState Shift, int RealCol)
{
    if (!IsEnterOrF2(Key))
        return false;
    // Under EditOnDblClickOnly goEditing is off, so Enter or F2 opens the editor explicitly.
    // RangeSelectAndEdit is true only for the editability test and the edit start, and its old
    // value is restored in both outcomes.
    if (G.MouseActions()->EditOnDblClickOnly() && !G.EditorMode()) {
        const bool Keep = G.MouseActions()->RangeSelectAndEdit;
        G.MouseActions()->RangeSelectAndEdit = true;
        const bool Editable = G.IsCellEditable(RealCol, G.Row());
        if (Editable) {
            G.SetOptions(G.Options() | goEditing);
            G.StartCellEdit();
        }
        G.MouseActions()->RangeSelectAndEdit = Keep;
        // The editor is open now: the base handling would close it again.
        if (Editable) {
            Key = 0;
            return true;
        }
    }
    // With RangeSelectAndEdit and goEditing off, a read-only cell only fires OnKeyDown. Any other
    // cell turns goEditing on and opens the editor. The key ends in both cases.
    if (G.MouseActions()->RangeSelectAndEdit && !G.HasOption(goEditing)) {
        if (!G.IsCellEditable(RealCol, G.Row())) {
            FireKeyDown(Key, Shift);
            Key = 0;
            return true;
        }
        G.SetOptions(G.Options() | goEditing);
        G.StartCellEdit();
        Key = 0;
        return true;
    }
    // With goEditing on, a read-only cell fires the event and drops the key. Without this, the
    // base grid's own Enter/F2 editing would open an editor there.
    if (G.HasOption(goEditing) && !G.IsCellEditable(RealCol, G.Row())) {
        FireKeyDown(Key, Shift);
        Key = 0;
        return true;
    }
    // Text with an embedded control swallows Enter/F2 silently, without OnKeyDown.
    if (G.HasOption(goEditing) && G.EnableHTML && HasControlTag(G.GetCurrentCellText())) {
        Key = 0;
        return true;
    }
    // A read-only cell reaches this point only while goEditing is off. If the parent form has
    // KeyPreview, the base handling runs here; otherwise the event fires and the key is cleared.
    // Either way KeyDown stops.
    if (Key == VK_RETURN && !G.IsCellEditable(RealCol, G.Row())) {
        TCustomForm* Form = GetParentForm(&G);
        if (Form != nullptr && Form->KeyPreview) {
            Host.BaseKeyDown(Key, Shift);
        } else {
            FireKeyDown(Key, Shift);
            Key = 0;
        }
        return true;
    }
    // F2 on a read-only cell with goEditing off, or Enter/F2 on an editable cell, continues
    // through KeyDown.
    return false;
}

// Enter or Space on a check box, radio group or button cell.
void TGridKeyboard::KeyDownClickControl(Word Key, int RealCol)
{
    if ((Key != VK_RETURN && Key != VK_SPACE) || !G.HasClickControl(RealCol, G.Row()))
        return;
    // Editing is allowed either by the option or by RangeSelectAndEdit, and CanEditCell may still
    // change that per cell.
    bool E = G.HasOption(goEditing) || G.MouseActions()->RangeSelectAndEdit;
    E = G.CanEditCell(RealCol, G.Row(), E);
    // Space toggles a check box only when the cell is editable or check boxes are set always
    // active. Enter on a check box matches no branch except the final repaint.
    if (Key == VK_SPACE && G.HasCheckBox(RealCol, G.Row()) && (E || G.ControlLook()->CheckAlwaysActive())) {
        G.ToggleCheckBox(RealCol, G.Row(), true);
        // With modified-row tracking on, the row is marked and its cell in column 0 repainted.
        if (G.ShowModified()->Enabled) {
            G.SetRowModified(G.Row(), true);
            G.RepaintCell(0, G.Row());
        }
        bool State = false;
        // The state is read through the real row index, while the event receives the displayed
        // row.
        G.GetCheckBoxState(RealCol, G.DisplayToRealRow(G.Row()), State);
        if (G.OnCheckBoxClick)
            G.OnCheckBoxClick(&G, RealCol, G.Row(), State);
    } else if (Key == VK_SPACE && G.IsRadioCell(RealCol, G.Row()) && (E || G.ControlLook()->RadioAlwaysActive())) {
        G.CycleRadioItem(RealCol, G.Row(), true);
        int Index = -1;
        G.GetRadioIndex(RealCol, G.Row(), Index);
        if (G.OnRadioClick)
            G.OnRadioClick(&G, RealCol, G.Row(), Index);
    } else if (G.IsButtonCell(RealCol, G.Row()) && E) {
        if (G.OnButtonClick)
            G.OnButtonClick(&G, RealCol, G.Row());
    }
    // The current cell is repainted whichever branch ran. The key itself is not consumed, so
    // KeyDown goes on.
    G.RepaintCell(G.Col(), G.Row());
}

// Home and End aimed at the first and last row, or at the first and last
// column with whole-row selection. True when the key was handled here.
bool TGridKeyboard::KeyDownHomeEnd(Word Key, TShiftState Shift)
{
    if (Key != VK_HOME && Key != VK_END)
        return false;
    // Row mode follows heFirstLastRow. Without it, only whole-row selection makes Home/End act on
    // columns; otherwise the base grid handles them.
    const bool ByRow = G.Navigation()->HomeEndKey == heFirstLastRow;
    const bool RowSel = G.HasOption(goRowSelect);
    if (!ByRow && !RowSel)
        return false;
    // With FixedRowAlways and a single row there is no data row to move to.
    if (G.FixedRowAlways && G.RowCount() == 1)
        return false;
    const int KeepLeft = G.LeftCol();
    const bool ShiftDown = (Shift & ssShift) != 0;
    const bool FloatingShown = G.FloatingFooter()->Visible();
    if (ByRow) {
        const int OldRow = G.Row();
        int Target;
        // Home targets the first normal row. End targets RowCount - 2 when the floating footer
        // occupies the last row, otherwise the row above the fixed footers. For example, RowCount
        // 20 with one fixed footer gives 18.
        if (Key == VK_HOME)
            Target = G.FixedRows();
        else
            Target = FloatingShown && G.RowCount() > 2 ? G.RowCount() - 2 : G.RowCount() - G.FixedFooters() - 1;
        // The target is clamped to the first normal row. With RowCount 2, FixedRows 1 and
        // FixedFooters 1, End computes 0, which becomes 1.
        Target = std::max(Target, G.FixedRows());
        G.SetCurrentRow(Target);
        // With fixed footers, End also scrolls so the last page is shown.
        if (Key == VK_END && G.FixedFooters() > 0 && !FloatingShown)
            G.SetTopRow(G.RowCount() - G.VisibleRowCount());
        G.SnapToBaseCell();
        // The range covers every column from the old current row to the new one.
        const TGridRect Range{0, std::min(OldRow, G.Row()), G.ColCount() - 1, std::max(OldRow, G.Row())};
        // With disjunct row selection, Shift first makes the range the selection. The row list is
        // then cleared and rebuilt through RangeToRowSelection, so plain Home/End leaves only the
        // new position selected.
        if (G.MouseActions()->DisjunctRowSelect()) {
            if (ShiftDown)
                G.SetSelection(Range);
            G.ClearRowSelection();
            G.RangeToRowSelection(false);
        } else if (ShiftDown) {
            G.SetSelection(Range);
        }
        if (Key == VK_END && FloatingShown)
            G.SetTopRow(G.RowCount() - G.VisibleRowCount());
        FireKeyDown(Key, Shift);
        // Whole-row selection with KeepHorizScroll puts back the horizontal position the key
        // started with.
        if (RowSel && G.Navigation()->KeepHorizScroll)
            G.SetLeftCol(KeepLeft);
        return true;
    }
    // Column mode: Home goes to the first normal column, clamped to the last column, and scrolls
    // it to the left edge. End goes to the last column and scrolls so the last page of columns
    // shows.
    if (Key == VK_HOME) {
        G.SetCol(std::min(FirstNormalCol(), G.ColCount() - 1));
        G.SnapToBaseCell();
        G.SetLeftCol(G.Col());
    } else {
        G.SetCol(G.ColCount() - 1);
        G.SnapToBaseCell();
        G.SetLeftCol(G.ColCount() - G.VisibleColCount());
    }
    FireKeyDown(Key, Shift);
    return true;
}

// Arrow keys jump over cells the grid treats as fixed. True when the key
// moved here (the base handling must not move again). Under right-to-left
// reading Left and Right swap.
bool TGridKeyboard::KeyDownSkipFixed(Word& Key, TShiftState Shift)
{
    if (!G.Navigation()->SkipFixedCells)
        return false;
    Word K = Key;
    // Under right-to-left reading Left and Right swap, so the step follows the screen direction.
    if (G.UseRightToLeftReading() && (K == VK_LEFT || K == VK_RIGHT))
        K = K == VK_LEFT ? VK_RIGHT : VK_LEFT;
    int DC = 0;
    int DR = 0;
    int Lo = 0;
    int Hi = 0;
    // Each arrow sets a one-cell step and the bounds its moving coordinate must keep. Left stops
    // at FixedCols, Right before the fixed right columns, Up at FixedRows, and Down above the
    // fixed footers; Lo stays 0 for Right and Down.
    switch (K) {
    case VK_LEFT: DC = -1, Lo = G.FixedCols(), Hi = G.ColCount() - 1; break;
    case VK_RIGHT: DC = 1, Hi = G.ColCount() - G.FixedRightCols() - 1; break;
    case VK_UP: DR = -1, Lo = G.FixedRows(), Hi = G.RowCount() - 1; break;
    case VK_DOWN: DR = 1, Hi = G.RowCount() - G.FixedFooters() - 1; break;
    default: return false;
    }
    const auto Inside = [&](int C, int R) {
        const int V = DC != 0 ? C : R;
        return V >= Lo && V <= Hi;
    };
    // This acts only when the next cell in that direction exists and is fixed; otherwise the base
    // grid moves normally.
    if (!Inside(G.Col() + DC, G.Row() + DR) || !G.IsFixedCell(G.Col() + DC, G.Row() + DR))
        return false;
    // The search starts two cells away and stops at the first non-fixed cell. For example, moving
    // right from column 3 with columns 4 and 5 fixed lands on column 6. If none is found nothing
    // moves, but the key is still consumed.
    for (int C = G.Col() + 2 * DC, R = G.Row() + 2 * DR; Inside(C, R); C += DC, R += DR) {
        if (G.IsFixedCell(C, R))
            continue;
        if (DC != 0)
            G.SetCol(C);
        else
            G.SetCurrentRow(R);
        break;
    }
    FireKeyDown(Key, Shift);
    Key = 0;
    return true;
}

// Down on the last normal row adds a row (AppendOnArrowDown).
void TGridKeyboard::KeyDownAppend(Word Key)
{
    if (Key != VK_DOWN || !G.Navigation()->AppendOnArrowDown)
        return;
    const bool FloatingShown = G.FloatingFooter()->Visible();
    // The last normal row is the one above the fixed footers, or the second-to-last row while the
    // floating footer fills the last one.
    const bool OnLast =
        G.Row() == G.RowCount() - G.FixedFooters() - 1 || (FloatingShown && G.Row() == G.RowCount() - 2);
    if (!OnLast)
        return;
    bool CanAdd = true;
    // DoCanAddRow can veto the new row.
    G.DoCanAddRow(CanAdd);
    if (!CanAdd)
        return;
    // The floating footer's texts are saved, copied into the new last row, and its old row is
    // cleared. With RowCount 10 and the footer in row 9, after appending the texts sit in row 10
    // and row 9 is the blank new row.
    std::vector<String> FooterTexts;
    if (FloatingShown)
        for (int C = 0; C < G.AllColCount() && C < G.ColCount(); ++C)
            FooterTexts.push_back(G.Cells(C, G.RowCount() - 1));
    G.AppendRow();
    // Without a floating footer, the cleared row is the appended one.
    const int Cleared = FloatingShown ? G.RowCount() - 2 : G.RowCount() - 1;
    if (FloatingShown)
        for (int C = 0; C < static_cast<int>(FooterTexts.size()); ++C)
            G.SetCells(C, G.RowCount() - 1, FooterTexts[static_cast<std::size_t>(C)]);
    // Every column of the row, hidden ones included.
    for (int C = 0; C < G.AllColCount(); ++C) {
        G.SetCells(C, Cleared, "");
        G.SetObjects(C, Cleared, nullptr);
    }
    // The current row advances here only with a footer. The key is not cleared in any case, so
    // KeyDown still passes Down to the base handling.
    if (FloatingShown || G.FixedFooters() > 0)
        G.SetCurrentRow(G.Row() + 1);
    if (FloatingShown)
        G.CalcFooter(-1);
    // OnAutoAddRow receives the current row after any advance.
    if (G.OnAutoAddRow)
        G.OnAutoAddRow(&G, G.Row());
}

// The clipboard keys, row insertion and deletion, Ctrl+A and the disjunct
// selection keys, after the base handling. True ends the key.
bool TGridKeyboard::KeyDownAfterBase(Word& Key, TShiftState Shift)
{
    const bool Ctrl = (Shift & ssCtrl) != 0;
    const bool ShiftDown = (Shift & ssShift) != 0;
    const bool Alt = (Shift & ssAlt) != 0;
    // Ctrl+X or Shift+Del cuts, Ctrl+V or Shift+Ins pastes, and Ctrl+C or Ctrl+Ins copies. Each
    // handler may refuse by clearing Allow, and the key ends whether or not the action ran.
    if (G.Navigation()->AllowClipboardShortCuts) {
        bool Allow = true;
        if ((Ctrl && Key == 'X') || (ShiftDown && Key == VK_DELETE)) {
            if (G.OnClipboardCut)
                G.OnClipboardCut(&G, Allow);
            if (Allow)
                G.CutSelectionToClipboard();
            return true;
        }
        if ((Ctrl && Key == 'V') || (ShiftDown && Key == VK_INSERT)) {
            if (G.OnClipboardPaste)
                G.OnClipboardPaste(&G, Allow);
            if (Allow)
                G.PasteSelectionFromClipboard();
            return true;
        }
        if (Ctrl && (Key == 'C' || Key == VK_INSERT)) {
            if (G.OnClipboardCopy)
                G.OnClipboardCopy(&G, Allow);
            if (Allow)
                G.CopySelectionToClipboard();
            return true;
        }
    }
    const bool FloatingShown = G.FloatingFooter()->Visible();
    // Only a plain Insert with no modifier adds a row, and a refusal from DoCanInsertRow ends the
    // key.
    if (Key == VK_INSERT && G.Navigation()->AllowInsertRow && !Ctrl && !ShiftDown && !Alt) {
        bool CanInsert = true;
        G.DoCanInsertRow(G.Row(), CanInsert);
        if (!CanInsert)
            return true;
        if (G.Navigation()->InsertPosition == pInsertAfter) {
            // With FixedRowAlways and no normal rows, the row goes in at the current row and row 1
            // becomes current.
            if (G.FixedRowAlways && G.TStringGrid::FixedRows() >= G.RowCount()) {
                G.AutoInsertRow(G.Row());
                G.SetCurrentRow(1);
            } else {
                // Below is taken before inserting, and the current row moves only if it was not
                // the last. With RowCount 5 and Row 4, the row goes in at 5 and the current row
                // stays at 4.
                const bool Below = G.Row() + 1 < G.RowCount();
                G.AutoInsertRow(G.Row() + 1);
                if (Below)
                    G.SetCurrentRow(G.Row() + 1);
            }
        } else {
            G.AutoInsertRow(G.Row());
        }
        if (FloatingShown)
            G.CalcFooter(-1);
        return false;
    }
    // Ctrl+A selects the block of normal cells, leaving out the fixed columns and rows, the fixed
    // right columns and the footers. It applies only with row or range selection, and an empty
    // block does nothing.
    if (Ctrl && Key == 'A' && (G.HasOption(goRowSelect) || G.HasOption(goRangeSelect))) {
        const TGridRect R{FirstNormalCol(), G.FixedRows(), G.ColCount() - G.FixedRightCols() - 1,
                          G.RowCount() - G.FixedFooters() - 1};
        if (R.Right < R.Left || R.Bottom < R.Top)
            return false;
        if (G.MouseActions()->DisjunctRowSelect())
            for (int I = R.Top; I <= R.Bottom; ++I)
                G.SetRowSelected(I, true);
        G.KeySelectionHook(R);
        G.SetSelection(R);
        return false;
    }
    // This span covers PageUp, PageDown, End, Home and the four arrows, which the base grid has
    // already moved. A plain key resets the disjunct selections, Ctrl keeps them, Shift extends
    // them from the range, and otherwise the current row or column is added.
    if (Key >= VK_PRIOR && Key <= VK_DOWN) {
        if (G.MouseActions()->DisjunctRowSelect()) {
            if (!ShiftDown && !Ctrl)
                G.ClearRowSelection();
            if (ShiftDown)
                G.RangeToRowSelection(false);
            else
                G.SetRowSelected(G.MouseActions()->RowSelectPersistent ? G.DisplayToRealRow(G.Row()) : G.Row(), true);
        }
        if (G.MouseActions()->DisjunctColSelect()) {
            if (!ShiftDown && !Ctrl)
                G.ClearColSelection();
            if (ShiftDown)
                G.RangeToColSelection(false);
            else
                G.SetColSelected(G.Col(), true);
        }
        return false;
    }
    // Space flips whether the current row and/or column belongs to the disjunct selection.
    if (Key == VK_SPACE) {
        if (G.MouseActions()->DisjunctRowSelect()) {
            const int R = G.MouseActions()->RowSelectPersistent ? G.DisplayToRealRow(G.Row()) : G.Row();
            G.SetRowSelected(R, !G.IsRowSelected(R));
        }
        if (G.MouseActions()->DisjunctColSelect())
            G.SetColSelected(G.Col(), !G.IsColSelected(G.Col()));
        return false;
    }
    // Delete removes the current row when at least one normal row exists. With clipboard
    // shortcuts, Shift+Delete was already taken as cut above.
    if (Key == VK_DELETE && G.Navigation()->AllowDeleteRow && !Alt
        && G.RowCount() - G.FixedRows() - G.FixedFooters() > 0) {
        bool CanDelete = true;
        if (G.OnCanDeleteRow)
            G.OnCanDeleteRow(&G, G.Row(), CanDelete);
        if (!CanDelete)
            return true;
        const bool WasLast = G.Row() == G.RowCount() - 1;
        G.AutoDeleteRow(G.Row());
        // With the floating footer shown, deleting the last row moves the current row up one.
        if (FloatingShown && WasLast && G.Row() > G.FixedRows())
            G.SetCurrentRow(G.Row() - 1);
        G.BeginCellEdit(G.Col(), G.Row());
        if (FloatingShown)
            G.CalcFooter(-1);
        return false;
    }
    return false;
}

void TGridKeyboard::KeyDown(Word& Key, TShiftState Shift)
{
    const TGridRect Start = G.Selection();
    const int KeepLeft = G.LeftCol();
    const int RealCol = G.DisplayToRealCol(G.Col());
    const bool Ctrl = (Shift & ssCtrl) != 0;
    // An editor forwarding its Enter: the move after the edit follows.
    const bool FromEditor = G.EditorMode() && G.HandleAllocated() && GetFocus() != G.Handle();
    const bool Vertical = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    // The guard is created before every return, so a held repaint covers the base handling and
    // ends on any exit.
    TUpdateHold Hold(&G);
    // Only vertical keys under whole-row selection with KeepHorizScroll hold the repaint. The left
    // column is then put back after the base move, with no intermediate repaint.
    const bool KeepScroll = G.HasOption(goRowSelect) && G.Navigation()->KeepHorizScroll && Vertical;
    if (KeepScroll)
        Hold.Hold();

    if (G.Navigation()->MoveScrollOnly && KeyDownScrollOnly(Key)) {
        Key = 0;
        return;
    }
    if (KeyDownEnterRules(Key, Shift, RealCol))
        return;
    // Ctrl+F sends the focus to the search footer's edit box when it can take focus.
    if (Ctrl && Key == 'F' && G.SearchFooter()->Visible()) {
        TRetEdit* Edit = G.SearchBarLink().Panel()->SearchEdit();
        if (Edit->CanFocus())
            Edit->SetFocus();
        Key = 0;
        return;
    }
    // Click controls react without ending the key, so the later rules still run.
    KeyDownClickControl(Key, RealCol);
    if (KeyDownHomeEnd(Key, Shift)) {
        Key = 0;
        return;
    }
    // On a merged node row, Right expands and Left contracts the node. Node rows are excluded from
    // the next rule, so these keys continue.
    if ((Key == VK_LEFT || Key == VK_RIGHT) && G.IsNodeRow(G.Row()) && G.IsMergedCell(G.Col(), G.Row())) {
        if (Key == VK_RIGHT)
            G.ExpandNode(G.DisplayToRealRow(G.Row()));
        else
            G.ContractNode(G.DisplayToRealRow(G.Row()));
    }
    if ((Key == VK_LEFT || Key == VK_RIGHT) && G.HasOption(goRowSelect) && !G.IsNodeRow(G.Row())) {
        // When every column already fits, nothing scrolls, but the key is still consumed.
        const bool AllShown = G.VisibleColCount() + G.TStringGrid::FixedCols() >= G.ColCount();
        // Left and Right scroll a column (with LeftRightRowSelect only with
        // Ctrl) and never move the current row.
        if (!AllShown && (Ctrl || !G.Navigation()->LeftRightRowSelect)) {
            if (Key == VK_LEFT && G.LeftCol() > G.TStringGrid::FixedCols())
                G.SetLeftCol(G.LeftCol() - 1);
            else if (Key == VK_RIGHT && G.LeftCol() + G.VisibleColCount() < G.ColCount())
                G.SetLeftCol(G.LeftCol() + 1);
        }
        FireKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    if (Key == VK_TAB && G.HasOption(goTabs)) {
        TabNavigate((Shift & ssShift) != 0);
        Key = 0;
        return;
    }
    if (KeyDownSkipFixed(Key, Shift))
        return;
    KeyDownAppend(Key);

    // The selection outline is redrawn where it was.
    if (G.SelectionRectangle && !SameRect(G.Selection(), Start))
        G.RedrawGridRect(Start);
    // The key is saved because BaseKeyDown may clear it.
    const Word Pressed = Key;
    Host.BaseKeyDown(Key, Shift);
    if (KeepScroll)
        G.SetLeftCol(KeepLeft);
    // The after-base rules run only for keys the base handling left uncleared.
    if (Key != 0 && KeyDownAfterBase(Key, Shift))
        return;
    if (IsEnterOrF2(Pressed)) {
        G.BeginCellEdit(G.Col(), G.Row());
        if (Pressed == VK_RETURN && FromEditor && !G.EditorMode()) {
            // The editor's Enter: the key press that would carry it went to
            // the editor's window, so the advance runs here, once.
            AdvanceAfterEdit(G.Col(), G.Row(), true, false, true, false, false);
        } else if (G.EnableHTML && HasControlTag(G.GetCurrentCellText())) {
            G.FocusCellControl(G.Col(), G.Row(), "");
        }
    }
    // The selection event fires at most once per key, against the selection at entry. Early
    // returns skip it.
    const TGridRect Now = G.Selection();
    if (!SameRect(Now, Start))
        G.DoSelectionChanged(Now.Left, Now.Top, Now.Right, Now.Bottom);
}

void TGridKeyboard::KeyUp(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    // Navigation, Insert and Delete end any incremental goto text.
    case VK_DELETE: FGotoText.clear(); break;
    default: break;
    }
    const Word Released = Key;
    Host.BaseKeyUp(Key, Shift);
    const bool Arrow = Released >= VK_LEFT && Released <= VK_DOWN;
    // With AlwaysEdit, the editor reopens after an arrow or Tab moved the current cell.
    // Click-control cells and an already open editor are exceptions.
    if (G.Navigation()->AlwaysEdit && (Arrow || (Released == VK_TAB && G.HasOption(goTabs)))
        && !G.HasClickControl(G.Col(), G.Row()) && !G.EditorMode())
        G.StartCellEdit();
    // With disjunct cell selection, releasing Space adds the current merged base cell to the cell
    // list. Ctrl toggles the cell instead of adding it.
    if (G.MouseActions()->DisjunctCellSelect() && Released == VK_SPACE && !G.HasOption(goEditing)) {
        const TPoint B = G.BaseCell(G.Col(), G.Row());
        const int BC = static_cast<int>(B.x);
        const int BR = static_cast<int>(B.y);
        if (G.IsFixedCell(BC, BR))
            return;
        bool CanSelect = true;
        if (G.OnSelectCell)
            G.OnSelectCell(&G, BC, BR, CanSelect);
        if (!CanSelect)
            return;
        // The row goes in the high 16 bits and the column in the low 16. For example, column 3 of
        // row 5 packs to 327683. Readers recover them with & 0xFFFF and >> 16, so a column must
        // fit in 16 bits.
        const int Packed = (BR << 16) | (BC & 0xFFFF);
        TIntList* Cells = G.SelectionLists().SelectedCells();
        if ((Shift & ssCtrl) != 0) {
            const int At = Cells->IndexOf(Packed);
            if (At >= 0)
                Cells->Delete(At);
            else
                Cells->Add(Packed);
        } else {
            // Without Ctrl, the cells already listed are repainted before the list is replaced by
            // the single new cell.
            for (int I = 0; I < Cells->Count(); ++I)
                G.RepaintCell((*Cells)[I] & 0xFFFF, (*Cells)[I] >> 16);
            Cells->Clear();
            Cells->Add(Packed);
        }
        const TGridRect S = G.Selection();
        // A multi-cell range adds each of its other cells as well, and all listed cells are
        // repainted.
        if (S.Left != S.Right || S.Top != S.Bottom) {
            for (int R = S.Top; R <= S.Bottom; ++R)
                for (int C = S.Left; C <= S.Right; ++C)
                    if (C != BC || R != BR)
                        Cells->Add((R << 16) | (C & 0xFFFF));
            for (int I = 0; I < Cells->Count(); ++I)
                G.RepaintCell((*Cells)[I] & 0xFFFF, (*Cells)[I] >> 16);
        }
        G.RepaintCell(G.Col(), G.Row());
    }
}

// ---------------------------------------------------------------------------
// Characters

bool TGridKeyboard::CharMessage(TMessage& Message)
{
    if (Message.Msg != WM_CHAR)
        return false;
    const auto Unit = static_cast<wchar_t>(Message.WParam);
    // Under EditOnDblClickOnly, any typed character turns goEditing on.
    if (G.MouseActions()->EditOnDblClickOnly())
        G.SetOptions(G.Options() | goEditing);
    // With Ctrl down, the control characters for C, V and X are swallowed. The clipboard action
    // itself runs in KeyDownAfterBase.
    if (G.Navigation()->AllowClipboardShortCuts && GetKeyState(VK_CONTROL) < 0
        && (Unit == 3 || Unit == 22 || Unit == 24)) {
        Message.Result = 0;
        return true;
    }
    const int RealCol = G.DisplayToRealCol(G.Col());
    // Tab (9) and Escape (27) never start typing into a cell.
    if (G.MouseActions()->RangeSelectAndEdit && Unit != 9 && Unit != 27 && !G.HasClickControl(RealCol, G.Row())
        && G.IsCellEditable(RealCol, G.Row()) && !G.EditorMode()) {
        // The wide character becomes a single byte for OnKeyPress. If the handler sets it to 0,
        // the character is dropped.
        const String Text = WideToStr(WideString(1, Unit));
        char Key = Text.empty() ? '\0' : Text[0];
        if (G.OnKeyPress)
            G.OnKeyPress(&G, Key);
        if (Key == 0) {
            Message.Result = 0;
            return true;
        }
        // The start key is stored and goEditing is turned on. A cell with an empty rectangle is
        // scrolled into view first.
        G.Editing().State().StartKey = Key;
        G.SetOptions(G.Options() | goEditing);
        const TRect R = G.CellRect(G.Col(), G.Row());
        if (R.right <= R.left)
            G.ScrollToCell(G.Col(), G.Row());
        const TRect Shown = G.CellRect(G.Col(), G.Row());
        // A left press 2 pixels inside the cell's top-left corner goes through the grid's
        // mouse-down handling. For a cell at left 100 and top 40, that press lands at (102, 42).
        Host.GridMouseDown(mbLeft, 0, Shown.left + 2, Shown.top + 2);
        Message.Result = 0;
        return true;
    }
    // When bit 22 of LParam is set, the typed dot is replaced by the first character of the
    // locale's decimal separator. An empty separator leaves the dot.
    if (G.ExcelStyleDecimalSeparator && Unit == L'.' && (Message.LParam & (1 << 22)) != 0) {
        const WideString Sep = StrToWide(String(1, GridLocaleFormats().DecimalSeparator));
        if (!Sep.empty())
            Message.WParam = Sep[0];
    }
    // False lets the message continue to the grid's normal character handling.
    return false;
}

// The grid's steps of a key press before the base one: Esc puts the text
// back, Enter on a read-only cell is consumed, Enter on a click control
// advances, and typing jumps to a matching row of the sorted column.
bool TGridKeyboard::KeyPressRules(char& Key)
{
    const int RealCol = G.DisplayToRealCol(G.Col());
    // Escape after an edit started restores the text and fires OnKeyPress. The key itself stays
    // unchanged.
    if (Key == 27 && G.HasOption(goEditing) && G.Editing().State().Started) {
        G.RestoreEditText();
        if (G.OnKeyPress)
            G.OnKeyPress(&G, Key);
        return true;
    }
    // Without AdvanceOnEnter, Enter on a read-only cell fires the event and is consumed.
    if (Key == '\r' && !G.Navigation()->AdvanceOnEnter && !G.IsCellEditable(RealCol, G.Row())) {
        if (G.OnKeyPress)
            G.OnKeyPress(&G, Key);
        Key = 0;
        return true;
    }
    // Enter on a click control advances first. If the column that was current before still has a
    // click control in the now-current row, the key ends there, and the editor opens when
    // AdvanceOnEnter is set.
    if (Key == '\r' && G.HasClickControl(RealCol, G.Row())) {
        const int OldCol = G.Col();
        AdvanceAfterEdit(G.Col(), G.Row(), G.EditorMode(), false, true, false, false);
        if (G.HasClickControl(G.DisplayToRealCol(OldCol), G.Row())) {
            if (G.OnKeyPress)
                G.OnKeyPress(&G, Key);
            if (G.Navigation()->AdvanceOnEnter)
                G.StartCellEdit();
            return true;
        }
    }
    // Typing jumps to rows only while goEditing is off and AutoGotoWhenSorted is set.
    if (!G.HasOption(goEditing) && G.Navigation()->AutoGotoWhenSorted) {
        IncrementalGoto(Key);
    }
    return false;
}

// The counter rises on each call. When it reads 3 before the increment, the text is cleared and
// counting restarts; typing resets the counter in IncrementalGoto.
void TGridKeyboard::GotoIdleTick()
{
    // About two seconds without typing end the goto text.
    if (FGotoIdleTicks++ == 3) {
        FGotoText.clear();
        FGotoIdleTicks = 0;
    }
}

void TGridKeyboard::IncrementalGoto(char Key)
{
    // In incremental mode, Backspace (8) removes the last character and other keys append.
    // Otherwise each key replaces the whole text.
    if (G.Navigation()->AutoGotoIncremental) {
        if (Key == 8) {
            if (!FGotoText.empty())
                FGotoText.pop_back();
        } else {
            FGotoText += Key;
        }
        FGotoIdleTicks = 0;
    } else {
        FGotoText = String(1, Key);
    }
    // The text is uppercased in wide form before being passed to FindSortedPrefixRow.
    WideString W = StrToWide(FGotoText);
    if (!W.empty())
        CharUpperBuffW(W.data(), static_cast<DWORD>(W.size()));
    // An empty text or no matching row clears the text, so the next key starts a fresh search. For
    // example, if "AB" matched but "ABX" does not, the text is cleared.
    const int Found = FGotoText.empty() ? -1 : G.FindSortedPrefixRow(WideToStr(W));
    if (Found < 0)
        FGotoText.clear();
    else
        G.SetCurrentRow(Found);
}
