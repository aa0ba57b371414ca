// The fixed-cell edit and the grid's operation that opens it.
#include "grid/interaction/GridTransEdit.h"

#include "grid/core/ProGrid.h"
#include "grid/interaction/GridEditing.h"

// FGrid is null when the owner is not a TProStringGrid; CommitFixedCell and KeyPress check for
// that, so such an edit only hides itself.
TGridTransEdit::TGridTransEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), FGrid(dynamic_cast<TProStringGrid*>(AOwner))
{
    // The edit stays hidden until EditFixedCell places it over a cell, and Visible() is what
    // DoExit uses to tell whether an edit is open.
    SetVisible(false);
}

void TGridTransEdit::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    // Clearing the border and the client edge lets the text fill the rectangle of the cell, which
    // EditFixedCell has already shrunk by one pixel.
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TGridTransEdit::KeyPress(char& Key)
{
    if (Key == '\r') {
        // Zeroing the key keeps the Enter character away from the edit control.
        Key = 0;
        // Enter stores the text: the grid takes the focus, which commits.
        if (FGrid != nullptr && FGrid->CanFocus())
            FGrid->SetFocus();
        return;
    }
    TCustomEdit::KeyPress(Key);
}

// Claiming VK_RETURN makes Enter come to KeyPress instead of being taken as a dialog key.
bool TGridTransEdit::WantsSpecialKey(Word Key) { return Key == VK_RETURN || TCustomEdit::WantsSpecialKey(Key); }

void TGridTransEdit::DoExit()
{
    TCustomEdit::DoExit();
    // Only an open edit commits, so the exit that follows a commit (which has hidden the edit)
    // does not commit a second time.
    if (Visible())
        CommitFixedCell();
}

bool TGridTransEdit::CommitFixedCell()
{
    if (FGrid == nullptr) {
        SetVisible(false);
        return true;
    }
    // A commit that starts while another is running answers false and changes nothing. This
    // happens when a validate or done handler moves the focus and fires DoExit again.
    if (FCommitting)
        return false;
    FCommitting = true;
    String Value = Text();
    bool Valid = true;
    try {
        if (FGrid->OnCellValidate)
            FGrid->OnCellValidate(FGrid, EditCol, EditRow, Value, Valid);
        if (Valid) {
            if (FGrid->OnEditingDone)
                FGrid->OnEditingDone(FGrid);
            FGrid->WriteCellText(EditCol, EditRow, Value);
            SetVisible(false);
        } else {
            // A refused value leaves the edit open: the cell is selected and the focus comes back
            // to the edit so the text can be corrected.
            FGrid->SetSelection(TGridRect{EditCol, EditRow, EditCol, EditRow});
            if (CanFocus())
                ::SetFocus(Handle());
        }
    } catch (...) {
        // The flag is cleared before the exception goes on, so later commits are not blocked.
        FCommitting = false;
        throw;
    }
    FCommitting = false;
    return Valid;
}

// The edit opens when the application allows editing the fixed cell (the
// can-edit answer starts true), and stays closed when it refuses.
void TGridEditing::EditFixedCell(int ACol, int ARow)
{
    // The edit is made the first time a fixed cell is edited and is then reused. The grid owns it
    // and is its parent.
    if (G.Editing().State().TransEdit == nullptr) {
        G.Editing().State().TransEdit = new TGridTransEdit(&G);
        G.Editing().State().TransEdit->SetParent(&G);
    }
    TGridTransEdit* E = G.Editing().State().TransEdit;
    // An edit that is open on another cell is committed first. If its value is refused, the edit
    // stays where it is and the new cell does not open.
    if (E->Visible() && !E->CommitFixedCell())
        return;
    bool CanEdit = true;
    CanEdit = G.CanEditCell(ACol, ARow, CanEdit);
    if (!CanEdit)
        return;
    TRect R = G.CellRect(ACol, ARow);
    // Shrinking by one pixel on each side turns a cell at 0,0,64,24 into an edit at 1,1 that is 62
    // by 22.
    InflateRect(&R, -1, -1);
    E->SetBounds(R.left, R.top, RectWidth(R), RectHeight(R));
    E->SetText(G.ReadCellText(ACol, ARow));
    // The cell is kept on the edit, so CommitFixedCell writes back to it even after the grid's
    // selection has moved.
    E->EditCol = ACol;
    E->EditRow = ARow;
    E->SetVisible(true);
    E->BringToFront();
    if (E->CanFocus())
        E->SetFocus();
}
