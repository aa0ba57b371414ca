// The grid's editing part (TGridEditing, GridEditing.h): which editor a
// cell opens, loading and storing the default editor's text, opening, ending
// and leaving an edit, validation of a new value before the cell keeps it,
// and the "GridEditDone" message. The special editors' showing and
// write-back are in ProGridEditors.cpp.
#include <algorithm>
#include <functional>

#include "framework/Codepage.h"
#include "grid/core/GridCellText.h"
#include "grid/core/HtmlStrip.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"
#include "grid/core/SearchFooter.h"
#include "grid/interaction/GridClipboard.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridKeyboard.h"
#include "grid/interaction/GridSearchBar.h"
#include "grid/interaction/ProInplaceEdit.h"
#include "grid/interaction/PsgCheck.h"
#include "grid/interaction/SearchPanel.h"

bool IsSpecialEditor(TEditorType T)
{
    switch (T) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edNone: return false;
    default: return true;
    }
}

TInplaceEdit* TGridEditing::CreateEditor()
{
    FState.Inplace = new TProInplaceEdit(&G);
    return FState.Inplace;
}

void TGridEditing::DoGetEditorType(int ACol, int ARow, TEditorType& AEditor)
{
    if (G.OnGetEditorType)
        G.OnGetEditorType(&G, ACol, ARow, AEditor);
}

TEditorType TGridEditing::CellEditorType(int ACol, int ARow)
{
    TEditorType T = G.DefaultEditor;
    G.DoGetEditorType(ACol, ARow, T);
    return T;
}

void TGridEditing::DoCanEditCell(int ACol, int ARow, bool& CanEdit)
{
    if (G.OnCanEditCell)
        G.OnCanEditCell(&G, ARow, ACol, CanEdit);
}

void TGridEditing::DoIsPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    if (G.OnIsPasswordCell)
        G.OnIsPasswordCell(&G, ARow, ACol, IsPassword);
}

namespace {

bool IsComboType(TEditorType T)
{
    return T == edComboEdit || T == edComboList || T == edUniComboEdit || T == edUniComboList;
}

bool IsSpinType(TEditorType T)
{
    return T == edSpinEdit || T == edFloatSpinEdit || T == edTimeSpinEdit || T == edDateSpinEdit;
}

} // namespace

// The application's event decides when it is assigned (its answer starts
// false); otherwise the look's switch with the cell's editor type.
bool TGridEditing::EditorButtonShown(int ACol, int ARow, const THasEditorButtonEvent& Event, bool AlwaysVisible,
                                       bool (*IsType)(TEditorType))
{
    if (Event) {
        bool Has = false;
        Event(&G, ACol, ARow, Has);
        return Has;
    }
    return AlwaysVisible && IsType(CellEditorType(ACol, ARow));
}

bool TGridEditing::HasComboBox(int ACol, int ARow)
{
    return EditorButtonShown(ACol, ARow, G.OnHasComboBox, G.ControlLook() && G.ControlLook()->DropDownAlwaysVisible(),
                             IsComboType);
}

// Fixed cells never show spin buttons.
bool TGridEditing::HasSpinEdit(int ACol, int ARow)
{
    if (ACol < G.TStringGrid::FixedCols() || ARow < G.TStringGrid::FixedRows())
        return false;
    return EditorButtonShown(ACol, ARow, G.OnHasSpinEdit, G.ControlLook() && G.ControlLook()->SpinButtonsAlwaysVisible(),
                             IsSpinType);
}

bool TGridEditing::CanEditShow()
{
    if (FState.Validating)
        return false;
    bool Result = Host.BaseCanEditShow();
    if (G.IsDesigning())
        return Result;
    const TPoint B = G.BaseCell(G.Col(), G.Row());
    const int BC = static_cast<int>(B.x);
    const int BR = static_cast<int>(B.y);
    if (Result && !FState.Active) {
        if (G.HasClickControl(BC, BR))
            return false;
        // A read-only cell (its properties, or the application's answer)
        // keeps every editor closed.
        bool CanEdit = !G.GetCellReadOnly(BC, BR);
        G.DoCanEditCell(BC, BR, CanEdit);
        if (!CanEdit)
            return false;
        FState.Loading = true;
        FState.TextBefore = GetCurrentCellText();
        FState.InUse = CellEditorType(BC, BR);
        if (FState.InUse == edNone) {
            FState.Loading = false;
            return false;
        }
        BeginCellEdit(G.Col(), G.Row());
        FState.Active = true;
        if (IsSpecialEditor(FState.InUse)) {
            FState.Loading = false;
            G.ShowInplaceEdit(BC, BR);
            Result = false;
        } else {
            FState.DefaultUsed = true;
        }
    }
    if (Result)
        FState.Started = true;
    return Result;
}

String TGridEditing::GetEditText(int ACol, int ARow)
{
    FState.Loading = true;
    if (FState.Inplace != nullptr) {
        TAlignment H = taLeftJustify;
        TVAlignment V = vtaTop;
        G.GetCellAlignment(ACol, ARow, H, V);
        FState.Inplace->SetVAlign(H == taRightJustify);
    }
    const TPoint B = G.BaseCell(ACol, ARow);
    String S = Host.BaseGetEditText(static_cast<int>(B.x), static_cast<int>(B.y));
    if (!G.EditWithTags)
        S = HtmlToPlainText(S);
    return S;
}

// A key typed into the default editor reaches the cell store along one path
// with two writes of different purpose. Every change of the editor's text
// comes here (TInplaceEdit::Change): this is the cell's write, the live text
// stored in the edited cell (its merged base cell) as it is typed, recording
// nothing. Enter (or any other end of the edit) validates the text through
// ValidateEdit, which alone records the undo step: one record per validated
// edit, from the text the cell held when the edit began to the accepted
// value, which it then stores over the live text.
void TGridEditing::SetEditText(int ACol, int ARow, const String& Value)
{
    const TPoint B = G.BaseCell(ACol, ARow);
    Host.BaseSetEditText(static_cast<int>(B.x), static_cast<int>(B.y), Value);
}

// The character that starts an edit is kept for a special editor, which
// receives it once it is shown.
void TGridEditing::KeyPress(char& Key)
{
    if (G.Keyboard().KeyPressRules(Key))
        return;
    const auto Ch = static_cast<unsigned char>(Key);
    if (!G.EditorMode() && !FState.Active && (Ch == 8 || Ch >= 32))
        FState.StartKey = Key;
    const bool Keep = FState.ForwardingStart;
    FState.ForwardingStart = true;
    try {
        Host.BaseKeyPress(Key);
    } catch (...) {
        FState.ForwardingStart = Keep;
        throw;
    }
    FState.ForwardingStart = Keep;
    if (FState.Shown == nullptr)
        FState.StartKey = 0;
}

String TGridEditing::GetCurrentCellText()
{
    const TPoint B = G.BaseCell(G.Col(), G.Row());
    return G.GetCellTextRaw(static_cast<int>(B.x), static_cast<int>(B.y));
}

void TGridEditing::SetCurrentCellText(const String& Value)
{
    const TPoint B = G.BaseCell(G.Col(), G.Row());
    G.WriteCellText(static_cast<int>(B.x), static_cast<int>(B.y), Value);
}

void TGridEditing::SetCurrentEditText(const String& Value)
{
    const TPoint B = G.BaseCell(G.Col(), G.Row());
    Host.GridSetEditText(static_cast<int>(B.x), static_cast<int>(B.y), Value);
}

bool TGridEditing::EditorPasteText(TObject* Editor, String& Value)
{
    if (!ClipboardHasFormat(CF_UNICODETEXT))
        return false;
    Value = WideToStr(ClipboardWideText());
    bool Allow = true;
    if (G.OnClipboardPaste)
        G.OnClipboardPaste(Editor, Allow);
    if (Allow && G.OnClipboardBeforePasteCell)
        G.OnClipboardBeforePasteCell(Editor, G.Col(), G.Row(), Value, Allow);
    return Allow;
}

// --- Opening and closing ------------------------------------------------------

void TGridEditing::StartCellEdit()
{
    if (G.HasClickControl(G.Col(), G.Row()))
        return;
    if (G.Row() < G.TopRow())
        G.SetTopRow(G.Row());
    if (G.Col() < G.LeftCol())
        G.SetLeftCol(G.Col());
    G.ShowEditor();
}

void TGridEditing::EndCellEdit()
{
    // Also not while the value is being written back: the editor losing the
    // focus then is part of that.
    if (!FState.Active || FState.Committing)
        return;
    G.HideEditor();
    G.CommitEditor(G.Col(), G.Row());
    FState.Active = false;
    G.SelectCell(G.Col(), G.Row());
}

void TGridEditing::LeaveEditor(Word Key, TShiftState Shift)
{
    const bool KeepLock = G.AdvanceLock;
    G.AdvanceLock = true;
    EndCellEdit();
    if (Key == VK_TAB || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
        Word K = Key;
        GridKeyDown(K, Shift);
    }
    const bool KeepAlways = G.Navigation()->AlwaysEdit;
    G.Navigation()->AlwaysEdit = false;
    if (G.CanFocus())
        G.SetFocus();
    if (Key == VK_RETURN)
        G.AdvanceAfterEdit(G.Col(), G.Row(), false, false, false);
    G.Navigation()->AlwaysEdit = KeepAlways;
    G.AdvanceLock = KeepLock;
}

void TGridEditing::RestoreEditText()
{
    G.WriteCellText(G.Col(), G.Row(), FState.TextBefore);
    G.SetCells(G.Col(), G.Row(), G.Cells(G.Col(), G.Row()));
}

void TGridEditing::NotifyEditDone(int ACol, int ARow)
{
    if (G.OnEditingDone)
        G.OnEditingDone(&G);
    if (G.HandleAllocated())
        PostMessageW(G.Handle(), GridEditDoneMessage(), static_cast<WPARAM>(ACol), static_cast<LPARAM>(ARow));
    // The search footer's panel is repainted, and its edit refreshed by a
    // one-pixel size change there and back.
    TSearchPanel* Bar = G.SearchBar().MadePanel();
    if (G.SearchFooter()->Visible() && Bar != nullptr) {
        Bar->Invalidate();
        if (TRetEdit* E = Bar->SearchEdit()) {
            E->SetWidth(E->Width() + 1);
            E->SetWidth(E->Width() - 1);
        }
    }
}

// --- Validation ------------------------------------------------------------------

void TGridEditing::BeginCellEdit(int ACol, int ARow)
{
    FState.EditCol = ACol;
    FState.EditRow = ARow;
    if (ACol < 0 || ARow < 0 || ACol >= G.ColCount() || ARow >= G.RowCount())
        return;
    FState.EditRaw = G.GetCellTextRaw(ACol, ARow);
    FState.EditWide = G.ReadWideCellText(ACol, ARow);
}

// What the 8-bit and the wide validation differ in: the text type, the edited
// cell's text a value is compared with, the validation event and how a
// value is stored. The cell checker and the undo record see wide text as
// the grid holds it elsewhere (the checker as 8-bit text, the undo record
// as the packed cell text), so that one edit gives the same outcome through
// either kind of editor.
struct TGridEditing::TNarrowEdit {
    using TText = String;
    static const String& Old(const TGridEditState& E) { return E.EditRaw; }
    static String& Last(TGridEditState& E) { return E.LastEditText; }
    static void Validate(TProStringGrid* G, int C, int R, String& S, bool& Valid)
    {
        if (G->OnCellValidate)
            G->OnCellValidate(G, C, R, S, Valid);
    }
    static String Check(const String& S, const std::function<String(const String&)>& Rule) { return Rule(S); }
    static String Stored(const String& S) { return S; }
    static void Write(TProStringGrid* G, int C, int R, const String& S) { G->WriteCellText(C, R, S); }
};

struct TGridEditing::TWideEdit {
    using TText = WideString;
    static const WideString& Old(const TGridEditState& E) { return E.EditWide; }
    static WideString& Last(TGridEditState& E) { return E.LastWideText; }
    static void Validate(TProStringGrid* G, int C, int R, WideString& S, bool& Valid)
    {
        if (G->OnCellValidateWide)
            G->OnCellValidateWide(G, C, R, S, Valid);
    }
    // The checker sees 8-bit text. A text that the code page cannot hold is
    // left unchecked: the checker would see '?' (or a look-alike) in place of
    // its other characters, and taking its result would lose them.
    static WideString Check(const WideString& S, const std::function<String(const String&)>& Rule)
    {
        const String In = WideToStr(S);
        if (StrToWide(In) != S)
            return S;
        const String Out = Rule(In);
        return Out == In ? S : StrToWide(Out);
    }
    static String Stored(const WideString& S) { return PackWideText(S); }
    static void Write(TProStringGrid* G, int C, int R, const WideString& S) { G->WriteWideCellText(C, R, S); }
};

bool TGridEditing::ValidateCell(const String& Value) { return ValidateEdit<TNarrowEdit>(Value); }

bool TGridEditing::ValidateWideCell(const WideString& Value) { return ValidateEdit<TWideEdit>(Value); }

template <class TKind>
bool TGridEditing::ValidateEdit(const typename TKind::TText& Value)
{
    using TText = typename TKind::TText;
    if (!FState.Started || FState.Validating)
        return true;
    FState.Started = false;
    FState.Validating = true;
    bool Valid = true;
    const int C = FState.EditCol;
    const int R = FState.EditRow;
    TKind::Last(FState) = Value;
    try {
        const TText Old = TKind::Old(FState);
        const String OldRaw = FState.EditRaw;
        if (Value != Old) {
            const bool KeepAdvance = G.Navigation()->AdvanceOnEnter;
            G.Navigation()->AdvanceOnEnter = false;
            TText S = Value;
            TProStringGridCheck* Checker = G.CellChecker;
            if (Checker != nullptr && Checker->AutoCorrect)
                S = TKind::Check(S, [&](const String& T) { return Checker->Correct(C, R, T); });
            TKind::Validate(&G, C, R, S, Valid);
            // The edited row is marked, wherever the current row is by now.
            if (S != Old && G.TStringGrid::FixedCols() > 0) {
                G.SetRowModified(R, true);
                if (G.ShowModified()->Enabled)
                    G.RepaintCell(0, R);
            }
            if (Valid)
                G.CellChanged(C);
            if (Checker != nullptr && Checker->AutoMarkError)
                S = TKind::Check(S, [&](const String& T) { return Checker->MarkError(C, R, T); });
            // The undo record's write: the edit's one step, from the text
            // before the edit (not from the live text SetEditText stored).
            if (Valid && G.UndoRedo() != nullptr)
                G.UndoRedo()->AddChange(C, R, OldRaw, TKind::Stored(S));
            if (Valid)
                G.CellsChanged(TRect{C, R, C, R});
            G.Navigation()->AdvanceOnEnter = KeepAdvance;
            TKind::Last(FState) = S;
            if (Valid) {
                // The cell's write of the accepted value (a checker or the
                // validation event may have changed the typed text).
                TKind::Write(&G, C, R, S);
                const TPoint B = G.BaseCell(C, R);
                if (B.x != C || B.y != R)
                    TKind::Write(&G, static_cast<int>(B.x), static_cast<int>(B.y), S);
            } else {
                FState.Accepted = false;
                G.HideEditor();
                if (S != Value) {
                    TKind::Write(&G, C, R, S);
                } else {
                    if (FState.Active)
                        FState.Validating = false;
                    TKind::Write(&G, C, R, Old);
                }
                ReopenEditor(C, R);
            }
            FState.EditRaw = G.GetCellTextRaw(C, R);
            FState.EditWide = G.ReadWideCellText(C, R);
        }
    } catch (...) {
        BeginCellEdit(G.Col(), G.Row());
        FState.Validating = false;
        throw;
    }
    BeginCellEdit(G.Col(), G.Row());
    FState.Validating = false;
    return Valid;
}

// A refused value: back to the edited cell with its editor open again.
void TGridEditing::ReopenEditor(int ACol, int ARow)
{
    const bool KeepLock = G.InternalMoveLock;
    G.InternalMoveLock = true;
    G.FocusCell(ACol, ARow, true);
    G.InternalMoveLock = KeepLock;
    FState.Validating = false;
    FState.Started = true;
    FState.Active = false;
    StartCellEdit();
}

// Before the current cell moves: an open edit whose editor no longer has the
// focus is validated (a refusal keeps the current cell) and ended. Then
// editing follows the new cell: goEditing is taken off on a cell that may not
// be edited (editing is then only suspended) and put back on the next cell
// that may; an application that answers OnCanEditCell for cells without
// properties switches editing on that way in a grid without goEditing.
bool TGridEditing::SelectCellEditing(int ACol, int ARow)
{
    if (FState.Validating)
        return true;
    // Asked again about the current cell (the grid entered, an edit ended):
    // an open edit ends as any edit ends, editable cell or not, its value
    // written back and then validated; a refused value opens the editor
    // again and editing stays as it is. Then editing follows what the cell
    // allows now.
    if (ACol == G.Col() && ARow == G.Row()) {
        if (FState.Active && !FState.Committing) {
            // An editor holding the focus gives it to the grid first and so
            // ends as when the grid takes the focus back from it.
            if (!G.Focused() && G.ContainsFocus() && G.CanFocus())
                G.SetFocus();
            EndCellEdit();
            if (!ValidateWrittenEdit())
                return false;
        }
        FollowCellEditability(ACol, ARow);
        return true;
    }
    if (!EndEditBeforeMove())
        return false;
    FollowCellEditability(ACol, ARow);
    return true;
}

// The value an ended edit wrote into the current cell, validated as a move
// off the cell would validate it.
bool TGridEditing::ValidateWrittenEdit()
{
    if (!FState.Started)
        return true;
    return IsPackedWideCell(&G, G.Col(), G.Row()) ? ValidateWideCell(G.ReadWideCellText(G.Col(), G.Row()))
                                                : ValidateCell(GetCurrentCellText());
}

bool TGridEditing::EndEditBeforeMove()
{
    if (FState.Started) {
        const bool EditorFocused = FState.Inplace != nullptr && FState.Inplace->Focused();
        if (!EditorFocused || !G.EditorMode()) {
            const bool Ok = IsPackedWideCell(&G, G.Col(), G.Row()) ? ValidateWideCell(FState.LastWideText)
                                                                  : ValidateCell(GetCurrentCellText());
            if (!Ok)
                return false;
        } else if (!ValidateCell(FState.Inplace->Text())) {
            return false;
        }
    }
    if (FState.Active && !FState.Committing) {
        G.HideEditor();
        G.CommitEditor(G.Col(), G.Row());
        FState.Active = false;
    }
    return true;
}

// Switching goEditing here repaints nothing: the cells look the same.
void TGridEditing::FollowCellEditability(int ACol, int ARow)
{
    const int C = G.DisplayToRealCol(ACol);
    const auto Switch = [this](bool On) {
        Host.SkipNextInvalidate();
        G.SetOptions(On ? G.Options() | goEditing : G.Options() & ~static_cast<TGridOptions>(goEditing));
    };
    if (G.HasClickControl(C, ARow)) {
        const bool Editable = G.CanEditCell(C, ARow, true);
        FState.Suspended = !Editable && (G.HasOption(goEditing) || G.MouseActions()->RangeSelectAndEdit);
        if (Editable && !G.HasOption(goEditing) && !G.HasOption(goRowSelect))
            Switch(true);
        return;
    }
    const bool Editable = G.CanEditCell(C, ARow, G.HasOption(goEditing) || FState.Suspended)
                          && !G.MouseActions()->EditOnDblClickOnly();
    if (Editable) {
        FState.Suspended = false;
        if (!G.HasOption(goEditing)) {
            if (!FState.Active)
                BeginCellEdit(ACol, ARow);
            Switch(true);
        }
    } else if (G.HasOption(goEditing)) {
        FState.Suspended = true;
        Switch(false);
    }
}

bool TGridEditing::WalkOntoClickControl(bool Backward, const String& Text)
{
    const int C = G.Col();
    const int Next = Backward ? C - 1 : C + G.MergedSpan(C, G.Row()).x + 1;
    const bool Inside = Backward ? C > G.TStringGrid::FixedCols() : C < G.ColCount() - G.FixedRightCols() - 1;
    if (!Inside || !G.HasClickControl(Next, G.Row()))
        return false;
    if (ValidateCell(Text)) {
        EndCellEdit();
        G.SetCol(Next);
    }
    return true;
}

// --- Messages ----------------------------------------------------------------------

bool TGridEditing::EditingMessage(TMessage& Message)
{
    if (Message.Msg == GridEditDoneMessage() && GridEditDoneMessage() != 0) {
        if (G.OnEditCellDone)
            G.OnEditCellDone(&G, static_cast<int>(Message.WParam), static_cast<int>(Message.LParam));
        if (G.MouseActions()->EditOnDblClickOnly()) {
            EndCellEdit();
            FState.Active = false;
            G.SetOptions(G.Options() & ~static_cast<TGridOptions>(goEditing));
        }
        Message.Result = 0;
        return true;
    }
    if (Message.Msg == WM_COMMAND && Message.LParam != 0)
        return EditorCommand(Message);
    if (Message.Msg == WM_SETFOCUS && FState.PopupClosed) {
        // The focus that comes back when an edit link's popup closed is no
        // new entry: the window takes it and paints the focused cell, but the
        // grid opens and closes no editor (with AlwaysEdit the popup would
        // open again at once). The next focus gain is handled as usual.
        FState.PopupClosed = false;
        Host.BaseWndProc(Message);
        return true;
    }
    return false;
}
