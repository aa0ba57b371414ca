// TEditLink: an outside editor control in the grid's editing flow, shown in
// place over the cell.
#include "grid/interaction/EditLink.h"

#include "framework/Codepage.h"
#include "framework/Application.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridEditing.h"

TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

// Tab always ends the edit. The other listed keys end it only when their Want flag is off; for
// example, Down leaves the editor when WantKeyUpDown is false. Keys not listed, Home among them,
// never end it.
bool TEditLink::IsExitKey(Word Key) const
{
    switch (Key) {
    case VK_TAB: return true;
    case VK_RETURN: return !WantKeyReturn;
    case VK_ESCAPE: return !WantKeyEscape;
    case VK_PRIOR:
    case VK_NEXT: return !WantKeyPriorNext;
    case VK_END: return !WantKeyHomeEnd;
    case VK_LEFT:
    case VK_RIGHT: return !WantKeyLeftRight;
    case VK_UP:
    case VK_DOWN: return !WantKeyUpDown;
    default: return false;
    }
}

void TEditLink::EditKeyDown(Word& Key, TShiftState Shift)
{
    if (FGrid == nullptr || !IsExitKey(Key))
        return;
    TGridEditState& S = FGrid->Editing().State();
    // Escape puts back the text from before the edit, so the commit below writes the old value.
    if (Key == VK_ESCAPE)
        SetEditorValue(S.TextBefore);
    // During a forced exit, started further below, the grid takes the focus before the commit.
    if (FForcedExit && FGrid->CanFocus())
        FGrid->SetFocus();
    FGrid->CommitEditor(FGrid->Col(), FGrid->Row());
    S.Active = false;
    FGrid->SelectCell(FGrid->Col(), FGrid->Row());
    // When the commit refused the value, Accepted is set again so the next attempt starts out
    // accepted, and the editor reopens on the same cell.
    if (!S.Accepted) {
        // The value was refused: the editor opens again on the cell.
        S.Accepted = true;
        FGrid->ShowInplaceEdit(FGrid->Col(), FGrid->Row());
        return;
    }
    // The key is copied because Key is cleared before the branches that read it.
    const Word K = Key;
    if (K == VK_RETURN) {
        Key = 0;
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        // Enter moves on from the cell, passing along whether Shift was held.
        FGrid->AdvanceAfterEdit(FGrid->Col(), FGrid->Row(), true, false, (Shift & ssShift) != 0);
        return;
    }
    if (K == VK_ESCAPE) {
        Key = 0;
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        return;
    }
    // While FForcedExit is set, the control is disabled and the grid takes the focus.
    // PopupDeactivate then only writes the value instead of ending the popup edit.
    FForcedExit = true;
    if (TWinControl* C = GetEditControl())
        C->SetEnabled(false);
    if (FGrid->CanFocus())
        FGrid->SetFocus();
    if (K == VK_TAB || K == VK_LEFT || K == VK_RIGHT || K == VK_UP || K == VK_DOWN) {
        // Tab and the arrow keys are replayed to the grid's key handling, so the cell cursor moves
        // as if the grid had received the key. A copy is passed because GridKeyDown takes the key
        // by reference.
        Word G = K;
        FGrid->Editing().GridKeyDown(G, Shift);
    }
    FForcedExit = false;
    Key = 0;
}

// The control keeps the characters, and with goTabs the Tab and arrow keys,
// that a dialog would otherwise take.
void TEditLink::ControlMessage(TMessage& Message, const TCallPrevious& Previous)
{
    // The previous handler runs first, and the code bits are added to the result it set.
    Previous(Message);
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result |= DLGC_WANTCHARS;
        if (FGrid != nullptr && FGrid->HasOption(goTabs))
            Message.Result |= DLGC_WANTTAB | DLGC_WANTARROWS;
    }
}

void TEditLink::SetFocus(bool Value)
{
    TWinControl* C = GetEditControl();
    if (Value && C != nullptr) {
        C->SetVisible(true);
        C->SetEnabled(true);
        // The hook is installed only once, and only for in-place editors. FHookedWnd keeps the
        // window so RestoreControlProc can hide it.
        if (EditStyle == esInplace && !FControlHook.Installed()) {
            FHookedWnd = C->Handle();
            FControlHook = HookWndProc(FHookedWnd, [this](TMessage& Message, const TCallPrevious& Previous) {
                ControlMessage(Message, Previous);
            });
        }
    }
    if (Value && C != nullptr && C->CanFocus())
        C->SetFocus();
    else if (!Value && FGrid != nullptr && FGrid->CanFocus())
        FGrid->SetFocus();
}

void TEditLink::SetRect(const TRect& R)
{
    TWinControl* C = GetEditControl();
    if (C == nullptr || FGrid == nullptr)
        return;
    // The grid line width is taken off the width and height so the cell's grid lines stay visible.
    // For example, an 80×20 cell with 1-pixel lines gets a 79×19 editor.
    const int Line = FGrid->GridLineWidth();
    C->SetBounds(R.left, R.top, RectWidth(R) - Line, RectHeight(R) - Line);
}

void TEditLink::SetVisible(bool Value)
{
    if (TWinControl* C = GetEditControl())
        C->SetVisible(Value);
}

void TEditLink::RestoreControlProc()
{
    // The hook is removed and its window hidden only when a hook is installed; the handle is
    // cleared either way.
    if (FControlHook.Installed()) {
        FControlHook.Remove();
        ShowWindow(FHookedWnd, SW_HIDE);
    }
    FHookedWnd = nullptr;
}

void TEditLink::ShowInGrid(TProStringGrid* AGrid, int ACol, int ARow, const TRect& R, TColor AColor, TFont* AFont,
                           const String& Text, char StartKey)
{
    FGrid = AGrid;
    FEditCol = ACol;
    FEditRow = ARow;
    // A popup editor lives in one borderless form named "gridform". Any component already
    // registered with that name under Application is deleted first.
    if (EditStyle == esPopup) {
        if (AutoPopupWidth)
            PopupWidth = RectWidth(R);
        if (FPopupForm == nullptr) {
            if (TComponent* Old = Application->FindComponent("gridform"))
                delete Old;
            FPopupForm = new TForm(Application);
            FPopupForm->SetName("gridform");
            FPopupForm->SetBorderStyle(bsNone);
            FPopupForm->OnDeactivate = [this](TObject* Sender) { PopupDeactivate(Sender); };
        }
        TPoint At{PopupLeft, PopupTop};
        // When PopupLeft or PopupTop is -1, the popup opens at the cell's top-left corner,
        // converted to screen coordinates.
        if (PopupLeft == -1 || PopupTop == -1) {
            POINT P{R.left, R.top};
            ClientToScreen(AGrid->Handle(), &P);
            At = TPoint{P.x, P.y};
        }
        // The form is shown at zero size and made topmost without being activated, and only then
        // given its size.
        FPopupForm->SetBounds(At.x, At.y, 0, 0);
        FPopupForm->Show();
        SetWindowPos(FPopupForm->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        FPopupForm->SetBounds(At.x, At.y, PopupWidth, PopupHeight);
        if (GetEditControl() == nullptr)
            CreateEditor(FPopupForm);
        SetRect(TRect{0, 0, PopupWidth, PopupHeight});
    } else {
        if (GetEditControl() == nullptr)
            CreateEditor(AGrid);
        SetRect(R);
    }
    SetVisible(true);
    // Cell colours and font come first, then the properties, then OnGetEditorProp, and the value
    // last.
    SetCellProps(AColor, AFont);
    SetProperties();
    if (AGrid->OnGetEditorProp)
        AGrid->OnGetEditorProp(AGrid, ACol, ARow, this);
    SetEditorValue(Text);
    SetFocus(true);
    TWinControl* C = GetEditControl();
    // The character that started the edit is posted after the focus is set, so it arrives in the
    // control as typed input. It is skipped when ByteToWide cannot convert it.
    if (C != nullptr && StartKey != 0 && C->HandleAllocated()) {
        wchar_t W = 0;
        if (ByteToWide(StartKey, W))
            PostMessageW(C->Handle(), WM_CHAR, W, 0);
    }
    AGrid->Editing().State().Active = true;
    AGrid->Editing().State().Shown = C;
}

void TEditLink::CommitDone()
{
    // Only an in-place editor is hidden here; a popup's form is hidden by EndPopupEdit.
    if (EditStyle == esInplace)
        SetVisible(false);
    RestoreControlProc();
}

void TEditLink::WriteCellValue(const String& Value)
{
    if (FGrid != nullptr)
        FGrid->SetCellFromEditor(FGrid->RealColIndex(FGrid->Col()), FGrid->Row(), Value);
}

void TEditLink::EndLinkEdit()
{
    // The editor's value is written to the current cell by its real column before the grid ends
    // the edit.
    String V;
    GetEditorValue(V);
    WriteCellValue(V);
    if (FGrid != nullptr)
        FGrid->EndCellEdit();
    RestoreControlProc();
}

void TEditLink::EndPopupEdit()
{
    EndLinkEdit();
    if (EditStyle == esPopup && FPopupForm != nullptr) {
        // The popup's editor is destroyed before its form is hidden. A later ShowInGrid creates it
        // again when GetEditControl returns null.
        DestroyEditor();
        FPopupForm->Hide();
    }
}

void TEditLink::PopupDeactivate(TObject*)
{
    // A deactivation outside an active edit does nothing.
    if (FGrid == nullptr || !FGrid->Editing().State().Active)
        return;
    // The value is the popup editor's own: the grid's default editor holds
    // the text of some earlier edit, which would overwrite what was typed.
    if (FForcedExit) {
        String V;
        GetEditorValue(V);
        WriteCellValue(V);
        return;
    }
    // The focus that comes back to the grid as the popup closes is no new
    // entry; the grid skips that one focus gain.
    FGrid->Editing().State().PopupClosed = true;
    EndPopupEdit();
}
