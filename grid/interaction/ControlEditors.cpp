// The form-control editors and the grid's operations that open and close them.
#include "grid/interaction/ControlEditors.h"

#include "framework/Codepage.h"
#include "grid/core/HtmlRender.h"
#include "grid/core/HtmlTextRoutines.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"
#include "grid/interaction/GridClipboard.h"
#include "grid/interaction/GridEditing.h"

// FGrid is the owner cast to the grid. It is null for any other owner, and ControlEditEndKey then
// lets Enter and Tab pass to the base handling. The edit stays hidden until ShowControlEditor
// places it.
TControlEdit::TControlEdit(TComponent* AOwner) : TCustomEdit(AOwner), FGrid(dynamic_cast<TProStringGrid*>(AOwner))
{
    SetVisible(false);
}

void TControlEdit::SetPasswordChar(wchar_t Value)
{
    // The character is kept here so that CreateWnd can apply it again to a window created later.
    // The message is sent only while a window exists.
    FPasswordChar = Value;
    if (HandleAllocated()) {
        SendMessageW(Handle(), EM_SETPASSWORDCHAR, Value, 0);
        Invalidate();
    }
}

void TControlEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // A recreated window starts without a password character, so the stored one is applied again
    // after every window creation.
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, FPasswordChar, 0);
}

void TControlEdit::SetEditMask(const String& Mask) { FMask = TEditMask(Mask); }

void TControlEdit::SetValue(const String& Value) { SetText(WideToStr(FMask.Format(StrToWide(Value)))); }

String TControlEdit::Value() { return WideToStr(FMask.Value(StrToWide(Text()))); }

bool TControlEdit::TypeMasked(wchar_t Ch)
{
    // The mask edits a wide copy of the text and the caret position in place. They are written
    // back only when the character is taken, so a refused character leaves the text and caret
    // unchanged.
    WideString W = StrToWide(Text());
    int Caret = SelStart();
    if (!FMask.Type(W, Caret, Ch))
        return false;
    SetText(WideToStr(W));
    SetSelStart(Caret);
    return true;
}

// With a mask, printable characters and pasted text go through its slots; a
// character that fits no slot is refused with a beep (a paste stops there).
void TControlEdit::WndProc(TMessage& Message)
{
    // Without a mask, or before the window exists, every message goes to the standard edit
    // handling.
    if (FMask.Empty() || !HandleAllocated()) {
        TCustomEdit::WndProc(Message);
        return;
    }
    // Only printable characters are masked. Codes below 32, such as backspace (8), Tab (9) and
    // Enter (13), still reach the edit and its KeyPress.
    if (Message.Msg == WM_CHAR && Message.WParam >= 32) {
        // Returning without calling the base handler keeps the character from the edit's own
        // typing, so the mask alone decides the text.
        Message.Result = 0;
        if (!TypeMasked(static_cast<wchar_t>(Message.WParam)))
            MessageBeep(0);
        return;
    }
    if (Message.Msg == WM_PASTE) {
        Message.Result = 0;
        // The clipboard's Unicode text is typed one character at a time at the moving caret.
        // Characters typed before a refused one stay in the text.
        for (wchar_t Ch : ClipboardWideText()) {
            if (!TypeMasked(Ch)) {
                MessageBeep(0);
                break;
            }
        }
        return;
    }
    TCustomEdit::WndProc(Message);
}

bool TControlEdit::WantsSpecialKey(Word Key)
{
    // Tab is claimed by the edit so it reaches KeyPress, which ends the edit, instead of moving
    // the focus to another control.
    if (Key == VK_TAB)
        return true;
    if (Key == VK_RETURN)
        return false;
    return TCustomEdit::WantsSpecialKey(Key);
}

namespace {

// Enter and Tab end a form-control edit and are consumed.
bool ControlEditEndKey(TProStringGrid* Grid, char& Key)
{
    // Only CR and Tab end the edit. With no grid, the key is left as it was for the editor's own
    // handling.
    if ((Key != '\r' && Key != '\t') || Grid == nullptr)
        return false;
    // Tab is read before Key is cleared. Clearing Key tells the caller the key was consumed.
    const bool Tab = Key == '\t';
    Key = 0;
    EndControlEditByKey(Grid, Tab);
    return true;
}

} // namespace

void TControlEdit::KeyPress(char& Key)
{
    if (!ControlEditEndKey(FGrid, Key))
        TCustomEdit::KeyPress(Key);
}

TControlCombo::TControlCombo(TComponent* AOwner) : TPSGComboBox(AOwner), FGrid(dynamic_cast<TProStringGrid*>(AOwner))
{
    SetVisible(false);
}

// Tab is claimed for the same reason as in the edit; other keys are left to the base combo.
bool TControlCombo::WantsSpecialKey(Word Key) { return Key == VK_TAB || TPSGComboBox::WantsSpecialKey(Key); }

void TControlCombo::KeyPress(char& Key)
{
    if (!ControlEditEndKey(FGrid, Key))
        TPSGComboBox::KeyPress(Key);
}

int TControlCombo::WindowHeight() const
{
    // Before the window exists, the base height is used. After that, the height is the item height
    // times DropDownCount + 2; for example, 16-pixel items and a count of 8 give 160 pixels.
    if (!HandleAllocated())
        return TPSGComboBox::WindowHeight();
    const HWND H = const_cast<TControlCombo*>(this)->Handle();
    return static_cast<int>(SendMessageW(H, CB_GETITEMHEIGHT, 0, 0)) * (DropDownCount() + 2);
}

void EndControlEditByKey(TProStringGrid* Grid, bool Tab)
{
    // The ID is copied before the focus moves, because the focus change runs ControlEditDone
    // through the editor's OnExit handler.
    const String OpenID = Grid->Editing().State().CtrlID;
    // A grid that cannot take the focus never triggers the editor's exit, so the value is written
    // back by calling ControlEditDone directly.
    if (Grid->CanFocus())
        Grid->SetFocus();
    else
        Grid->ControlEditDone(nullptr);
    if (!Tab)
        return;
    // With AdvanceAuto, Tab moves on to another cell. Otherwise it opens the next editable control
    // after OpenID in the same cell.
    if (Grid->Navigation()->AdvanceAuto)
        Grid->AdvanceAfterEdit(Grid->Col(), Grid->Row(), true, true, false);
    else
        Grid->FocusCellControl(Grid->Col(), Grid->Row(), OpenID);
}

void TGridEditing::FocusCellControl(int ACol, int ARow, const String& CtrlID)
{
    // The text is read by the real column, while the geometry below uses the display column ACol.
    // When there is no editable control after CtrlID, the focus just returns to the grid.
    const String Text = G.ReadCellText(G.RealColIndex(ACol), ARow);
    const String ID = NextEditableHtmlControl(Text, CtrlID);
    if (ID.empty()) {
        if (G.CanFocus())
            G.SetFocus();
        return;
    }
    // Where the control is painted: the cell less its text margins and one
    // pixel, less the check box on the left (as painted: see MirroredRect).
    TRect R = G.MirroredRect(G.CellRect(ACol, ARow));
    R.left += 2 + 1;
    R.top += 2 + 1;
    R.right -= 2 + 1;
    R.bottom -= 2 + 1;
    if (G.HasCheckBox(ACol, ARow))
        R.left += G.ControlLook()->CheckSize();
    THtmlDrawParams Params;
    // The layout is run only to locate a control. Found.ControlID names the control whose type,
    // value and rectangle the layout should report.
    Params.HitTestOnly = true;
    Params.Mirrored = G.UseRightToLeftAlignment();
    Params.PictureCache = G.Painter().PictureCache();
    Params.PictureContainer = G.PictureContainer;
    Params.ImageList = G.GridImages;
    THtmlDrawResult Found;
    Found.ControlID = ID;
    TGridDrawState State = 0;
    TResolvedCellColors Colors;
    TBrush CellBrush;
    TFont CellFont;
    // The cell's own font is resolved so that the text is measured as it is painted; another font
    // would place the control elsewhere.
    G.ResolveCellColors(ACol, ARow, State, false, false, true, &CellBrush, &CellFont, Colors);
    TBitmap Scratch(1, 1);
    // A grid canvas without a window handle cannot measure text, so the canvas of a 1×1 bitmap is
    // used instead.
    TCanvas* Cv = G.Canvas()->HandleAllocated() ? G.Canvas() : Scratch.Canvas();
    // The canvas font is saved and restored so the grid's canvas keeps its own font after the
    // measuring.
    TFont Keep;
    Keep.Assign(Cv->Font());
    Cv->Font()->Assign(&CellFont);
    DrawHtmlText(Cv, Text, R, Params, Found);
    Cv->Font()->Assign(&Keep);
    // If the layout reports another control, or one with no width, no editor is opened.
    if (Found.ControlID != ID || Found.ControlRect.right <= Found.ControlRect.left) {
        if (G.CanFocus())
            G.SetFocus();
        return;
    }
    // The rectangle is mirrored back for right-to-left grids. The fifth parameter of
    // ShowControlEditor is unused, so ACol fills it.
    ShowControlEditor(Text, Found.ControlType, ARow, ACol, ACol, G.MirroredRect(Found.ControlRect), Found.ControlValue,
                      ID);
}

void TGridEditing::ShowControlEditor(const String& CellText, const String& CtrlType, int ARow, int ACol, int,
                                       const TRect& CtrlRect, const String& CtrlValue, const String& CtrlID)
{
    // The state is recorded first, because ControlEditDone reads CtrlType, CtrlCol, CtrlRow and
    // CtrlID to pick the editor and the cell.
    G.Editing().State().CtrlCol = ACol;
    G.Editing().State().CtrlRow = ARow;
    G.Editing().State().CtrlID = CtrlID;
    G.Editing().State().CtrlType = CtrlType;
    G.Editing().State().CtrlOpen = true;
    // The editor sits inside the control's rectangle. For a rectangle of 100..180 × 20..40, the
    // edit gets left 101, width 76, top 24 and height 16.
    const int Left = CtrlRect.left + 1;
    const int Width = RectWidth(CtrlRect) - 4;
    const int Top = CtrlRect.top + 4;
    if (CtrlType == "EDIT" || CtrlType == "PASSWORD" || CtrlType == "MASK") {
        // One edit is created on first use, parented to the grid, and reused for every later
        // control.
        if (G.Editing().State().ControlEdit == nullptr) {
            G.Editing().State().ControlEdit = new TControlEdit(&G);
            G.Editing().State().ControlEdit->SetParent(&G);
        }
        TControlEdit* E = G.Editing().State().ControlEdit;
        E->SetWidth(0);
        // The password character is set on every opening, so an edit reused after a password
        // control shows its text again.
        E->SetPasswordChar(CtrlType == "PASSWORD" ? L'*' : 0);
        // Only a MASK control takes its mask from the control's PROP; other types get an empty
        // mask, which turns masked typing off.
        E->SetEditMask(CtrlType == "MASK" ? GetHtmlControlProp(CellText, CtrlID) : String());
        E->OnExit = [this](TObject* Sender) { ControlEditDone(Sender); };
        // The value is set after the mask, so it is formatted by this control's mask rather than
        // the previous one.
        E->SetValue(CtrlValue);
        E->SetBounds(Left, Top, Width, RectHeight(CtrlRect) - 4);
        E->SetMaxLength(GetHtmlControlMaxLen(CellText, CtrlID));
        E->SetVisible(true);
        E->BringToFront();
        if (E->CanFocus())
            E->SetFocus();
    } else if (CtrlType == "COMBO") {
        // The combo is created once and reused in the same way as the edit.
        if (G.Editing().State().ControlCombo == nullptr) {
            G.Editing().State().ControlCombo = new TControlCombo(&G);
            G.Editing().State().ControlCombo->SetParent(&G);
        }
        TControlCombo* C = G.Editing().State().ControlCombo;
        C->IsWinXP = G.LookState().XPFlag();
        C->SetWidth(0);
        C->SetBounds(Left, Top, Width, C->Height());
        // The defaults are an editable box with 8 items shown. OnControlComboList may fill the
        // items and change both defaults.
        bool Edit = true;
        int DropCount = 8;
        if (G.OnControlComboList)
            G.OnControlComboList(&G, ARow, ACol, CtrlID, CtrlType, CtrlValue, C->Items(), Edit, DropCount);
        // With Edit false, the box is a drop-down list, and its text can only be one of the items.
        C->SetStyle(Edit ? csDropDown : csDropDownList);
        // The item matching the value is selected. In editable style the value is shown even when
        // no item matches.
        const int I = C->Items()->IndexOf(CtrlValue);
        if (I >= 0)
            C->SetItemIndex(I);
        if (Edit)
            C->SetText(CtrlValue);
        // Also sizes the window for DropCount + 2 items (WindowHeight).
        C->SetDropDownCount(DropCount);
        C->OnExit = [this](TObject* Sender) { ControlEditDone(Sender); };
        // The text limit is sent only while the combo has a window.
        if (C->HandleAllocated()) {
            const int MaxLen = GetHtmlControlMaxLen(CellText, CtrlID);
            SendMessageW(C->Handle(), CB_LIMITTEXT, static_cast<WPARAM>(MaxLen), 0);
        }
        C->SetVisible(true);
        if (C->CanFocus())
            C->SetFocus();
        C->SetDroppedDown(true);
    }
}

// The editor is picked by CtrlType, its value is written into the control's tag in the cell text,
// and the editor is hidden. OnControlEditDone is raised and the type is cleared. With no type
// recorded, no cell is written, but the event still runs with an empty type and value.
void TGridEditing::ControlEditDone(TObject*)
{
    String Value;
    const String Type = G.Editing().State().CtrlType;
    TWinControl* Editor = nullptr;
    if (Type == "EDIT" || Type == "PASSWORD" || Type == "MASK")
        Editor = G.Editing().State().ControlEdit;
    else if (Type == "COMBO")
        Editor = G.Editing().State().ControlCombo;
    if (Editor != nullptr) {
        // A second exit of an editor already closed changes nothing more.
        if (!Editor->Visible())
            return;
        // The edit's value leaves out the mask literals the mask does not keep; the combo gives
        // its text as shown.
        Value = Editor == G.Editing().State().ControlEdit ? G.Editing().State().ControlEdit->Value() : Editor->Text();
        // The whole cell text is read, the one control's value is replaced in it, and the text is
        // written back.
        String Cell = G.ReadCellText(G.Editing().State().CtrlCol, G.Editing().State().CtrlRow);
        SetHtmlControlValue(Cell, G.Editing().State().CtrlID, Value);
        G.WriteCellText(G.Editing().State().CtrlCol, G.Editing().State().CtrlRow, Cell);
        Editor->SetVisible(false);
    }
    if (G.OnControlEditDone) {
        const TGridEditState& E = G.Editing().State();
        G.OnControlEditDone(&G, E.CtrlRow, E.CtrlCol, E.CtrlID, Type, Value);
    }
    // Clearing the type leaves no editor to pick on a later call.
    G.Editing().State().CtrlType.clear();
}
