// The special editors of the grid's editing part (TGridEditing,
// GridEditing.h): creating them on first use, showing, placing and loading
// the editor of the type in use, writing its value back, and the relays of
// their notifications to the grid's events.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <richedit.h>

#include "framework/Codepage.h"
#include "grid/core/GridNumberText.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGridLook.h"
#include "grid/interaction/EditLink.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/InplaceEditors.h"
#include "grid/interaction/LocaleFormats.h"
#include "grid/interaction/ProInplaceEdit.h"
#include "grid/interaction/ProRichEdit.h"

namespace {

// A control of the grid's own, hidden and disabled until an edit shows it.
template <class T>
T* EnsureEditor(TProStringGrid* Grid, T*& Slot)
{
    // Created on the first show of this kind of editor and then kept in the FState field that Slot
    // refers to, so later edits reuse the same control. Only this first call hides and disables
    // it; each show sets visibility, enabling and colour again itself.
    if (Slot == nullptr) {
        Slot = new T(Grid);
        Slot->SetVisible(false);
        Slot->SetEnabled(false);
        Slot->SetParent(Grid);
    }
    return Slot;
}

bool IsIntegerText(const String& S)
{
    // An empty text must be refused here. strtol would leave End at the start, where *End is
    // already '\0', so "" would pass as an integer.
    if (S.empty())
        return false;
    char* End = nullptr;
    // strtol skips leading white space and takes a sign. " -12" passes, but "12 " and "12a" fail
    // because End stops at the blank or the letter.
    std::strtol(S.c_str(), &End, 10);
    return End != nullptr && *End == '\0';
}

double FloatOfText(const String& S)
{
    // strtod reads a dot in the default C locale, so the locale's decimal separator is swapped for
    // '.' first. With ',' as separator, "3,5" becomes "3.5" and gives 3.5. Text after the number
    // is ignored, and a text with no number at all gives 0.0.
    const String N = ExtractNumberText(S);
    String Dot;
    const char Dec = FormatSettings().DecimalSeparator;
    for (char C : N)
        Dot += C == Dec ? '.' : C;
    char* End = nullptr;
    const double V = std::strtod(Dot.c_str(), &End);
    return End == Dot.c_str() ? 0.0 : V;
}

void ShowAndFocus(TWinControl* C, TColor Color)
{
    // Visible and enabled come first because a hidden or disabled control cannot take the focus.
    // SetFocus is called only when CanFocus allows it.
    C->SetVisible(true);
    C->SetEnabled(true);
    C->SetColor(Color);
    if (C->CanFocus())
        C->SetFocus();
}

// The character goes to the window that has the focus inside the editor (a
// combo box's edit field), else to the editor itself.
void PostStartKey(TWinControl* C, char Key)
{
    // A Key of 0 means no character started the edit. A character the code page conversion cannot
    // map to a wide character is dropped.
    if (Key == 0 || C == nullptr || !C->HandleAllocated())
        return;
    wchar_t W = 0;
    if (!ByteToWide(Key, W))
        return;
    // GetFocus gives the focused window of this thread. If that window is neither the editor nor
    // one of its children, the character goes to the editor's own window. PostMessageW queues it,
    // so it arrives after the show has finished.
    HWND Target = GetFocus();
    if (Target == nullptr || (Target != C->Handle() && !IsChild(C->Handle(), Target)))
        Target = C->Handle();
    PostMessageW(Target, WM_CHAR, W, 0);
}

} // namespace

// A combo editor shown over its cell: flat and etched in the flat looks,
// its list as wide as its items with AutoComboDropSize, focused, and
// dropped down when a click opens combos that way or their buttons always
// show.
template <class TCombo>
void TGridEditing::OpenCombo(TCombo* C, TColor Color)
{
    const TGridLook L = G.Look;
    const bool FlatLook = L == glSoft || L == glQJX || L == glXP || L == glListView || L == glVista;
    C->SetColor(Color);
    C->SetVisible(true);
    C->SetEnabled(true);
    C->SetFlat(FlatLook);
    C->SetEtched(FlatLook);
    if (G.Navigation()->AutoComboDropSize)
        C->AutoSizeDropWidth();
    if (C->CanFocus())
        C->SetFocus();
    // The list drops down only after the combo has the focus. Active and Shown are set here for
    // both the 8-bit and the wide combo.
    if (G.MouseActions()->DirectComboDrop || (G.ControlLook() && G.ControlLook()->DropDownAlwaysVisible()))
        C->SetDroppedDown(true);
    FState.Active = true;
    FState.Shown = C;
}

void TGridEditing::ShowInplaceEdit(int ACol, int ARow)
{
    // Showing is kept and restored, also when an exception passes through, so a nested show leaves
    // the outer value intact. EditedCellWritten and CopyEditorTextLive ignore cell writes while it
    // is set.
    const bool Keep = FState.Showing;
    FState.Showing = true;
    try {
        ShowSpecialEditor(ACol, ARow);
    } catch (...) {
        FState.Showing = Keep;
        throw;
    }
    FState.Showing = Keep;
}

// The special editor of the current type over the cell rectangle R: the
// button over the grid lines, the wide-text editors inside the cell's
// margins, date pickers at least as high as they make themselves (the time
// editor exactly the cell's height), combo boxes with their closed field
// fitted to the cell, the others over the cell.
void TGridEditing::PlaceSpecialEditor(TWinControl* C, const TRect& R)
{
    // Example: R at left 10, top 20, 100 wide and 20 high gives W 99 and H 19. edButton is then
    // placed at (9, 19) with size 101 x 21. The wide editors go to (13, 23) at 93 x 13. The
    // default case gives (10, 20) at 99 x 19.
    const int W = RectWidth(R) - 1;
    const int H = RectHeight(R) - 1;
    switch (FState.InUse) {
    case edButton: C->SetBounds(R.left - 1, R.top - 1, W + 2, H + 2); break;
    case edUniEdit:
    case edUniMemo: C->SetBounds(R.left + 2 + 1, R.top + 2 + 1, W - 2 * 2 - 2, H - 2 * 2 - 2); break;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit:
    case edDateTimeEdit:
        // A picker keeps its own height when that is larger than H. The time editor is then set to
        // exactly H.
        C->SetBounds(R.left, R.top, W, std::max(C->Height(), H));
        if (FState.InUse == edTimeEdit)
            C->SetHeight(H);
        break;
    default: C->SetBounds(R.left, R.top, W, H); break;
    }
    // The combo's closed field is fitted to H after its bounds are set. Setting the bounds alone
    // does not size that field.
    if (C == FState.Combo)
        FState.Combo->FitToCell(H);
    else if (C == FState.UniCombo)
        FState.UniCombo->FitToCell(H);
}

void TGridEditing::ShowSpecialEditor(int ACol, int ARow)
{
    // A new edit: a popup that closed before is long gone.
    FState.PopupClosed = false;
    // Started makes the next ValidateEdit run for this edit. SpecialShown lets CommitEditor send
    // NotifyEditDone once the editor's value is written back.
    FState.Started = true;
    FState.SpecialShown = true;
    TRect R = G.MergedCellRect(ACol, ARow);
    // The cell's grid line is at its left edge when it reads right to left.
    if (G.UseRightToLeftReading())
        ++R.left;
    TGridDrawState State = 0;
    TResolvedCellColors Colors;
    TBrush Brush;
    TFont CellFont;
    Brush.SetColor(G.Color());
    CellFont.Assign(G.Font());
    // Colours are resolved as for painting the cell. The editor takes the resolved brush colour,
    // and a custom editor also gets the resolved font.
    G.ResolveCellColors(ACol, ARow, State, false, false, true, &Brush, &CellFont, Colors);
    const TColor EditColor = Brush.Color();
    Host.SetGridState(gsNormal);
    FState.Shown = nullptr;
    FState.Accepted = FState.InUse != edCustom;
    // Loading is cleared once the text is read, since loading the edit text ends here.
    const String Text = Host.GridGetEditText(ACol, ARow);
    FState.Loading = false;
    // The start key is copied now because FState.StartKey is cleared at the end of every show.
    // This way a character is posted at most once.
    const char StartKey = FState.StartKey;
    // Shown, coloured and focused, the open editor, and the character that
    // started the edit typed into it.
    auto Open = [&](TWinControl* C) {
        ShowAndFocus(C, EditColor);
        FState.Active = true;
        FState.Shown = C;
        PostStartKey(C, StartKey);
    };

    switch (FState.InUse) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: {
        TGridSpin* S = EnsureEditor(&G, FState.Spin);
        S->ResetWindow();
        S->SetBorderStyle(bsNone);
        PlaceSpecialEditor(S, R);
        S->ExcelStyleDecimalSeparator = G.ExcelStyleDecimalSeparator;
        if (FState.InUse == edSpinEdit) {
            S->SetSpinType(sptNormal);
            // Only text that passes IsIntegerText becomes the spin value. "42" gives 42; "4.2" or
            // an empty cell gives 0.
            S->SetValue(IsIntegerText(Text) ? std::atoi(Text.c_str()) : 0);
        } else if (FState.InUse == edFloatSpinEdit) {
            S->SetSpinType(sptFloat);
            S->SetFloatValue(FloatOfText(Text));
        } else if (FState.InUse == edTimeSpinEdit) {
            S->SetSpinType(sptTime);
            S->SetText(Text);
        } else {
            TDateTime D = 0;
            // A date spin falls back to the current date when the text is empty or does not parse.
            // The value is set before the spin type.
            if (Text.empty() || !TryStrToDate(Text, D))
                D = NowDateTime();
            S->SetDateValue(D);
            S->SetSpinType(sptDate);
        }
        Open(S);
        // A step requested before the spin was shown is applied once, right after it opens. The
        // flag is cleared first, so a step is never repeated.
        if (FState.SpinStepPending) {
            FState.SpinStepPending = false;
            if (FState.SpinStepUp)
                S->StepUp(false);
            else
                S->StepDown(false);
        }
        break;
    }
    case edComboEdit:
    case edComboList: {
        TGridCombo* C = EnsureEditor(&G, FState.Combo);
        // The application's event may fill the edit link before the list index is searched for
        // among the combo's items.
        if (G.OnGetEditorProp)
            G.OnGetEditorProp(&G, ACol, ARow, FState.Link);
        C->SetDroppedDown(false);
        C->SetStyle(FState.InUse == edComboEdit ? csDropDown : csDropDownList);
        bool FirstChosen = false;
        if (FState.InUse == edComboList) {
            // The cell's stored text is looked up, not the edit text. If it is not among the
            // items, item 0 is chosen and FirstChosen is set. With an empty item list the index is
            // -1 and no change event fires.
            int I = C->Items()->IndexOf(G.ReadCellText(ACol, ARow));
            if (I < 0) {
                I = 0;
                FirstChosen = true;
            }
            C->SetItemIndex(C->Items()->Count() > 0 ? I : -1);
        }
        PlaceSpecialEditor(C, R);
        if (FState.InUse == edComboEdit) {
            C->SetText(Text);
            C->SetMaxLength(G.MaxComboLength);
        }
        OpenCombo(C, EditColor);
        // The change events report item 0, because a combo list opened on an unknown text now
        // shows that item instead of the cell's text.
        if (FirstChosen && C->Items()->Count() > 0) {
            if (G.OnComboChange)
                G.OnComboChange(&G, ACol, ARow, 0, C->Items()->Strings(0));
            if (G.OnComboObjectChange)
                G.OnComboObjectChange(&G, ACol, ARow, 0, C->Items()->Strings(0), C->Items()->Objects(0));
        }
        // The start key is posted only after OpenCombo has focused the combo. PostStartKey can
        // then reach the combo's edit field.
        PostStartKey(C, StartKey);
        break;
    }
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn: {
        TGridEditBtn* E = EnsureEditor(&G, FState.EditBtn);
        E->ResetWindow();
        E->SetBorderStyle(bsNone);
        E->SetButtonCaption("...");
        PlaceSpecialEditor(E, R);
        E->SetText(Text);
        E->SetMaxLength(G.MaxEditLength);
        Open(E);
        break;
    }
    case edUnitEditBtn: {
        TGridUnitEditBtn* E = EnsureEditor(&G, FState.UnitEditBtn);
        E->ResetWindow();
        E->SetBorderStyle(bsNone);
        PlaceSpecialEditor(E, R);
        E->SetMaxLength(G.MaxEditLength);
        const TFormatSettings& F = FormatSettings();
        String Number;
        String Unit;
        // The text is split by character class, not by position: digits, '-' and the two
        // separators go to the number, all else to the unit. With ',' and '.', "1,250.5 kg" gives
        // "1,250.5" and " kg". On commit the text and the unit ID are joined back into "1,250.5
        // kg".
        for (char Ch : Text) {
            if ((Ch >= '0' && Ch <= '9') || Ch == '-' || Ch == F.ThousandSeparator || Ch == F.DecimalSeparator)
                Number += Ch;
            else
                Unit += Ch;
        }
        E->SetUnitID(Unit);
        E->SetText(Number);
        Open(E);
        break;
    }
    case edCheckBox: {
        TGridCheckBox* B = EnsureEditor(&G, FState.CheckBox);
        B->ResetWindow();
        PlaceSpecialEditor(B, R);
        B->SetText(Text);
        B->SetEnabled(true);
        // The check box always opens unchecked, whatever the cell holds. Its caption is the cell's
        // edit text.
        B->SetState(cbUnchecked);
        B->SetVisible(true);
        if (B->CanFocus())
            B->SetFocus();
        FState.Active = true;
        break;
    }
    case edButton: {
        TGridButton* B = EnsureEditor(&G, FState.Button);
        B->ResetWindow();
        PlaceSpecialEditor(B, R);
        B->SetText(Text);
        B->SetVisible(true);
        B->SetEnabled(true);
        if (B->CanFocus())
            B->SetFocus();
        FState.Active = true;
        FState.Shown = B;
        break;
    }
    // The data check box shows no control; the edit is only marked active.
    case edDataCheckBox: FState.Active = true; break;
    case edUniEdit:
    case edUniMemo: {
        // Both wide editors share the placing, colouring and focusing steps through the base
        // pointer. Their own calls, ResetWindow and SetText, go through the typed fields.
        TWinControl* C = FState.InUse == edUniEdit ? static_cast<TWinControl*>(EnsureEditor(&G, FState.UniEdit))
                                                  : static_cast<TWinControl*>(EnsureEditor(&G, FState.UniMemo));
        if (FState.InUse == edUniEdit)
            FState.UniEdit->ResetWindow();
        else
            FState.UniMemo->ResetWindow();
        PlaceSpecialEditor(C, R);
        C->SetVisible(true);
        C->SetEnabled(true);
        C->SetColor(EditColor);
        C->Font()->Assign(G.Font());
        // Wide editors load the cell's wide text, not the 8-bit edit text. OnGetEditWideText may
        // replace that text before it is shown.
        WideString V = G.ReadWideCellText(ACol, ARow);
        if (G.OnGetEditWideText)
            G.OnGetEditWideText(&G, ACol, ARow, V);
        if (FState.InUse == edUniEdit)
            FState.UniEdit->SetText(V);
        else
            FState.UniMemo->SetText(V);
        if (C->CanFocus())
            C->SetFocus();
        // A memo with text opens with all of it selected (EM_SETSEL from 0 to -1).
        if (FState.InUse == edUniMemo && !V.empty())
            SendMessageW(C->Handle(), EM_SETSEL, 0, -1);
        FState.Active = true;
        FState.Shown = C;
        PostStartKey(C, StartKey);
        break;
    }
    case edUniEditBtn: {
        TGridUniEditBtn* E = EnsureEditor(&G, FState.UniEditBtn);
        E->ResetWindow();
        E->SetButtonCaption("...");
        // The ellipsis handler is assigned on every show and replaces the one from the last show.
        E->OnClickBtn = [this](TObject* Sender) { DoWideEllipsClick(Sender); };
        PlaceSpecialEditor(E, R);
        E->Font()->Assign(G.Font());
        WideString V = G.ReadWideCellText(ACol, ARow);
        if (G.OnGetEditWideText)
            G.OnGetEditWideText(&G, ACol, ARow, V);
        E->SetText(V);
        Open(E);
        break;
    }
    case edUniComboEdit:
    case edUniComboList: {
        TGridUniCombo* C = EnsureEditor(&G, FState.UniCombo);
        C->SetDroppedDown(false);
        C->SetStyle(FState.InUse == edUniComboEdit ? csDropDown : csDropDownList);
        WideString V = G.ReadWideCellText(ACol, ARow);
        if (G.OnGetEditWideText)
            G.OnGetEditWideText(&G, ACol, ARow, V);
        if (FState.InUse == edUniComboList) {
            // A wide list whose text is not among its items shows item 0 (-1 when empty). No
            // change events fire here.
            const int I = C->Items()->IndexOf(V);
            C->SetItemIndex(I >= 0 ? I : (C->Items()->Count() > 0 ? 0 : -1));
        }
        PlaceSpecialEditor(C, R);
        if (FState.InUse == edUniComboEdit)
            C->SetText(V);
        C->Font()->Assign(G.Font());
        OpenCombo(C, EditColor);
        break;
    }
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: {
        // Without a date picker, nothing opens and the edit is not marked active. CommitEditor
        // then writes nothing back for these types either.
        if (!DatePickerAvailable())
            break;
        TGridDatePicker* D = EnsureEditor(&G, FState.DatePicker);
        D->SetParent(&G);
        D->SetUpDown(FState.InUse == edDateEditUpDown);
        D->SetPlatformKind(FState.InUse == edTimeEdit ? dtkTime : dtkDate);
        D->ResetWindow();
        TDateTime V = NowDateTime();
        if (FState.InUse == edTimeEdit) {
            // A time text that does not parse leaves the current time.
            TDateTime T = 0;
            if (!Text.empty() && TryStrToTime(Text, T))
                V = T;
            D->SetPickerTime(V);
        } else {
            if (!Text.empty()) {
                TDateTime T = 0;
                // OnCustomStrToDate starts from the current date and time, and whatever it leaves
                // in T is taken. An Exception from it gives the current date and time again.
                if (G.OnCustomStrToDate) {
                    T = V;
                    try {
                        G.OnCustomStrToDate(&G, Text, T);
                        V = T;
                    } catch (const Exception&) {
                        V = NowDateTime();
                    }
                } else if (TryStrToDate(Text, T)) {
                    V = T;
                }
            }
            D->SetPickerDateTime(V);
        }
        PlaceSpecialEditor(D, R);
        ShowAndFocus(D, EditColor);
        FState.Active = true;
        FState.Shown = D;
        // F4 drops the calendar of a Windows date-time picker. It is sent only for the date kinds,
        // and only with DirectDateDrop.
        if (FState.InUse != edTimeEdit && G.MouseActions()->DirectDateDrop && D->HandleAllocated())
            SendMessageW(D->Handle(), WM_KEYDOWN, VK_F4, 0);
        break;
    }
    case edDateTimeEdit: {
        if (!DatePickerAvailable())
            break;
        TProDateTimePicker* D = EnsureEditor(&G, FState.DateTimePicker);
        TDateTime V = NowDateTime();
        TDateTime DatePart = 0;
        if (!Text.empty()) {
            // The text is split at its first blank. The date comes before the blank and the time
            // after it. If the date part does not parse, V stays the current date and time, even
            // when the time would parse. Without a blank, substr takes the whole text as the date.
            const auto Blank = Text.find(' ');
            TDateTime TimePart = 0;
            if (TryStrToDate(Text.substr(0, Blank), DatePart)) {
                V = DatePart;
                if (Blank != String::npos && TryStrToTime(Text.substr(Blank + 1), TimePart))
                    V = ComposeDateTime(DatePart, TimePart);
            }
        }
        D->SetKind(dkDateTime);
        D->SetBorderStyle(bsNone);
        D->SetDateTime(V);
        // Each change of the picker's time is relayed to OnDateTimeChange through
        // DoDateTimeChange.
        D->OnTimeChanged = [this](TObject* Sender) { DoDateTimeChange(Sender); };
        PlaceSpecialEditor(D, R);
        ShowAndFocus(D, EditColor);
        FState.Active = true;
        break;
    }
    case edRichEdit: {
        TProRichEdit* E = RichEditor();
        E->ResetWindow();
        E->SetParent(&G);
        PlaceSpecialEditor(E, R);
        // Resizing is locked while the rich text is loaded and the selection, format rectangle and
        // background are set. It is unlocked after the focus and start key.
        E->LockResize();
        G.CellToRichEdit(ACol, ARow, E);
        if (G.Navigation()->EditSelectAll)
            SendMessageW(E->Handle(), EM_SETSEL, 0, -1);
        E->SetVisible(true);
        E->SetEnabled(true);
        // This is the editor's format rectangle inside its own client area. For a cell 100 x 20 it
        // is {2, 2, 98, 18}.
        RECT F{2, 2, RectWidth(R) - 2, RectHeight(R) - 2};
        SendMessageW(E->Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&F));
        SendMessageW(E->Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(EditColor)));
        if (E->CanFocus())
            E->SetFocus();
        PostStartKey(E, StartKey);
        E->UnlockResize();
        FState.Active = true;
        FState.Shown = E;
        break;
    }
    case edCustom:
        // The edit link shows its own control with the cell's rectangle, colour, font, text and
        // start key. Without a link, nothing opens.
        if (FState.Link != nullptr)
            FState.Link->ShowInGrid(&G, ACol, ARow, R, EditColor, &CellFont, Text, StartKey);
        break;
    default:
        // The date and time pickers and the rich-text editor open nothing.
        break;
    }
    // This runs after every case, so a start key not used by this show is dropped.
    FState.StartKey = 0;
}

namespace {

// A hidden editor that had the focus hands it back to its grid.
void HideEditorControl(TWinControl* C)
{
    if (C == nullptr)
        return;
    // Whether the editor holds the focus is read before it is hidden. The focus goes back to the
    // parent grid only in that case, and only if the grid can take it.
    const bool HadFocus = C->ContainsFocus();
    C->SetEnabled(false);
    C->SetVisible(false);
    auto* Grid = dynamic_cast<TWinControl*>(C->Parent());
    if (HadFocus && Grid != nullptr && Grid->CanFocus())
        Grid->SetFocus();
}

} // namespace

void TGridEditing::CommitEditor(int ACol, int ARow)
{
    // While Committing is set, EndCellEdit, EditedCellWritten, CopyEditorTextLive and
    // SelectCellEditing leave the edit alone. The write-back here hides the editor, and the focus
    // moves because of that. The flag is cleared again on every exit path.
    FState.Committing = true;
    FState.StartKey = 0;
    // The value is written to the real column index, not the displayed one.
    const int C = G.RealColIndex(ACol);
    try {
        switch (FState.InUse) {
        case edSpinEdit:
        case edFloatSpinEdit:
        case edTimeSpinEdit:
        case edDateSpinEdit:
            // A spin writes back whether or not the edit is still active. Integer, float and date
            // spins store typed values; the time spin stores its text.
            FState.Active = false;
            if (FState.Spin != nullptr) {
                if (FState.InUse == edSpinEdit)
                    G.SetCellInt(C, ARow, FState.Spin->Value());
                else if (FState.InUse == edFloatSpinEdit)
                    G.SetCellFloat(C, ARow, FState.Spin->FloatValue());
                else if (FState.InUse == edDateSpinEdit)
                    G.SetCellDate(C, ARow, FState.Spin->DateValue());
                else
                    G.SetCellFromEditor(C, ARow, FState.Spin->Text());
                HideEditorControl(FState.Spin);
            }
            break;
        case edComboEdit:
        case edComboList:
            // A combo writes back only while the edit is active. Its list is closed before the
            // control is hidden.
            if (FState.Active && FState.Combo != nullptr) {
                G.SetCellFromEditor(C, ARow, FState.Combo->Text());
                FState.Combo->SetDroppedDown(false);
                HideEditorControl(FState.Combo);
            }
            FState.Active = false;
            break;
        case edEditBtn:
        case edNumericEditBtn:
        case edFloatEditBtn:
            if (FState.Active && FState.EditBtn != nullptr) {
                G.SetCellFromEditor(C, ARow, FState.EditBtn->Text());
                HideEditorControl(FState.EditBtn);
            }
            FState.Active = false;
            break;
        case edUnitEditBtn:
            if (FState.UnitEditBtn != nullptr) {
                // The number and the unit ID, split apart when the editor opened, are joined
                // again. "1,250.5" and " kg" give "1,250.5 kg".
                G.SetCellFromEditor(C, ARow, FState.UnitEditBtn->Text() + FState.UnitEditBtn->UnitID());
                HideEditorControl(FState.UnitEditBtn);
            }
            FState.Active = false;
            break;
        case edCheckBox:
            // The check box and the button write nothing back; they are only hidden.
            HideEditorControl(FState.CheckBox);
            FState.Active = false;
            break;
        case edButton:
            HideEditorControl(FState.Button);
            FState.Active = false;
            break;
        case edDateEdit:
        case edDateEditUpDown:
        case edTimeEdit:
            // The picker's own value as it shows it.
            if (FState.DatePicker != nullptr && DatePickerAvailable()) {
                G.SetCellFromEditor(C, ARow, WideToStr(FState.DatePicker->DisplayText()));
                HideEditorControl(FState.DatePicker);
            }
            FState.Active = false;
            break;
        case edDateTimeEdit:
            // Written from the date-time editor's own value, whatever state
            // the other date editor was left in.
            if (FState.DateTimePicker != nullptr && DatePickerAvailable()) {
                // The cell gets DateToStr and then hours and minutes. Seconds are dropped, and
                // hours are not padded: 9 h 5 min with ':' gives "9:05" after the date and a
                // blank.
                const TDateTime V = FState.DateTimePicker->DateTime();
                int H = 0, M = 0, S = 0, Ms = 0;
                DecodeTime(V, H, M, S, Ms);
                char Buf[16];
                std::snprintf(Buf, sizeof Buf, "%d%c%02d", H, FormatSettings().TimeSeparator, M);
                G.SetCellFromEditor(C, ARow, DateToStr(V) + " " + Buf);
                HideEditorControl(FState.DateTimePicker);
            }
            FState.Active = false;
            break;
        case edRichEdit:
            if (FState.RichEditor != nullptr && FState.RichEditor->Visible()) {
                G.SetCellFromEditor(C, ARow, G.RichEditToText(FState.RichEditor));
                HideEditorControl(FState.RichEditor);
            }
            FState.Active = false;
            break;
        case edCustom:
            // The link gives its value, which is written to the cell. CommitDone is called only
            // after the write.
            if (FState.Link != nullptr) {
                String V;
                FState.Link->GetEditorValue(V);
                G.SetCellFromEditor(C, ARow, V);
                FState.Link->CommitDone();
            }
            FState.Active = false;
            break;
        case edUniEdit:
        case edUniComboEdit:
        case edUniComboList:
        case edUniEditBtn:
        case edUniMemo: {
            // The combo kinds reach the last branch. A wide value is written only from a visible
            // control, after OnSetEditWideText has had the chance to change it.
            WideString V;
            TWinControl* Ctl = nullptr;
            if (FState.InUse == edUniEdit && FState.UniEdit != nullptr) {
                V = FState.UniEdit->Text();
                Ctl = FState.UniEdit;
            } else if (FState.InUse == edUniMemo && FState.UniMemo != nullptr) {
                V = FState.UniMemo->Text();
                Ctl = FState.UniMemo;
            } else if (FState.InUse == edUniEditBtn && FState.UniEditBtn != nullptr) {
                V = FState.UniEditBtn->Text();
                Ctl = FState.UniEditBtn;
            } else if (FState.UniCombo != nullptr) {
                V = FState.UniCombo->Text();
                Ctl = FState.UniCombo;
            }
            if (Ctl != nullptr && Ctl->Visible()) {
                if (G.OnSetEditWideText)
                    G.OnSetEditWideText(&G, C, ARow, V);
                G.WriteWideCellText(C, ARow, V);
                HideEditorControl(Ctl);
            }
            FState.Active = false;
            break;
        }
        default: break;
        }
        // The done notification is sent for a special type only if a special editor was shown in
        // this edit. The default editor does not send it.
        if (FState.InUse != edNormal && FState.SpecialShown)
            G.NotifyEditDone(C, ARow);
    } catch (...) {
        FState.Committing = false;
        FState.SpecialShown = false;
        throw;
    }
    FState.Committing = false;
    FState.SpecialShown = false;
    // Shown is cleared only on a normal exit. An exception leaves it as it was.
    FState.Shown = nullptr;
}

void TGridEditing::EditedCellWritten(int ACol, int ARow)
{
    const TPoint B = G.BaseCell(G.Col(), G.Row());
    // The written cell counts as the edited one when it matches the current cell's displayed or
    // real column, or its merged base cell. Writes made while committing or showing come from the
    // editors themselves and are skipped.
    const bool ColMatch = ACol == G.Col() || ACol == G.RealColIndex(G.Col()) || ACol == B.x;
    if (!ColMatch || (ARow != G.Row() && ARow != B.y) || FState.Committing || FState.Showing)
        return;
    // Loading the text for the comparison is no load of an editor: the
    // default editor's change event stays as it was.
    const bool KeepLoading = FState.Loading;
    try {
        Host.BaseEditedCellWritten(G.Col(), G.Row());
        // After the base reload, an open special editor shows the new text. This is not done
        // during validation, which writes the accepted value itself.
        if (FState.Active && FState.Shown != nullptr && !FState.Validating)
            ReloadSpecialEditorText(Host.GridGetEditText(G.Col(), G.Row()));
    } catch (...) {
        FState.Loading = KeepLoading;
        throw;
    }
    FState.Loading = KeepLoading;
}

// The special editor of the edit in use whose value is its text: the spin,
// edit-with-button or combo-edit editor; nullptr for the others.
TWinControl* TGridEditing::TextValueEditor()
{
    switch (FState.InUse) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: return FState.Spin;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn: return FState.EditBtn;
    case edComboEdit: return FState.Combo;
    default: return nullptr;
    }
}

// The special editors whose value is their text show a new cell text; a
// combo list shows the item of the text, when it has one.
void TGridEditing::ReloadSpecialEditorText(const String& Text)
{
    // A combo list only moves to the item that equals the text. A text that is not among its items
    // leaves the selection as it is.
    if (FState.InUse == edComboList) {
        if (FState.Combo != nullptr && FState.Combo->Items()->IndexOf(Text) >= 0)
            FState.Combo->SetItemIndex(FState.Combo->Items()->IndexOf(Text));
        return;
    }
    TWinControl* C = TextValueEditor();
    // The text is set only when it differs, so equal text leaves the editor untouched.
    if (C != nullptr && C->Text() != Text)
        C->SetText(Text);
}

// --- Relays ------------------------------------------------------------------------

String TGridEditing::DoEllipsClick(const String& Text)
{
    // The handler gets the real column index and may change the text. The caller receives the
    // result.
    String S = Text;
    if (G.OnEllipsClick)
        G.OnEllipsClick(&G, G.RealColIndex(G.Col()), G.Row(), S);
    return S;
}

void TGridEditing::DoWideEllipsClick(TObject*)
{
    if (FState.UniEditBtn == nullptr)
        return;
    const WideString Before = FState.UniEditBtn->Text();
    WideString S = Before;
    if (G.OnWideEllipsClick)
        G.OnWideEllipsClick(&G, G.Col(), G.Row(), S);
    // The editor's text is replaced only when the handler changed it.
    if (S != Before)
        FState.UniEditBtn->SetText(S);
}

void TGridEditing::DoDateTimeChange(TObject*)
{
    if (G.OnDateTimeChange && FState.DateTimePicker != nullptr)
        G.OnDateTimeChange(&G, G.Col(), G.Row(), FState.DateTimePicker->DateTime());
}

void TGridEditing::DoDatePickerCloseUp(TObject*)
{
    if (G.OnDatePickerCloseUp)
        G.OnDatePickerCloseUp(&G, G.Row(), G.Col());
    // With DirectDateClose, the edit ends after the close-up event has been relayed.
    if (G.MouseActions()->DirectDateClose)
        EndCellEdit();
}

// The text typed into the spin editor or the edit-with-button editor goes
// into the current cell as it changes, as the default editor's does. Not
// while a mouse button is held in the grid.
void TGridEditing::CopyEditorTextLive()
{
    // The live copy needs DefaultUsed and an active edit. It is skipped during a commit or a show,
    // and while the grid has the mouse capture, which is what holding a mouse button in it gives.
    if (!FState.DefaultUsed || !FState.Active || FState.Committing || FState.Showing || GetCapture() == G.Handle())
        return;
    // The default editor copies its own text as it changes; a combo
    // reports its changes otherwise.
    TWinControl* Source = FState.InUse == edComboEdit ? nullptr : TextValueEditor();
    // Only a visible editor with a window is copied, so an EN_CHANGE from any other control is
    // ignored here.
    if (Source == nullptr || !Source->HandleAllocated() || !Source->Visible())
        return;
    Host.GridSetEditText(G.Col(), G.Row(), Source->Text());
}

// Notifications of the editors that come to the grid as WM_COMMAND: the
// combo editor's changes and close-up, the edit link's combo, and the live
// copy of the text being typed.
bool TGridEditing::EditorCommand(TMessage& Message)
{
    // In a WM_COMMAND notification, the high word of WParam is the code and LParam is the sending
    // control's window.
    const auto Code = HIWORD(Message.WParam);
    const auto From = reinterpret_cast<HWND>(Message.LParam);
    if (Code == EN_CHANGE)
        CopyEditorTextLive();
    if (FState.Combo != nullptr && FState.Combo->HandleAllocated() && From == FState.Combo->Handle()) {
        if (Code == CBN_SELCHANGE || Code == CBN_EDITCHANGE) {
            const int I = FState.Combo->ItemIndex();
            // An index outside the items, as -1 for no selection, gives an empty string and a null
            // object.
            const String S = I >= 0 && I < FState.Combo->Items()->Count() ? FState.Combo->Items()->Strings(I) : String();
            if (G.OnComboChange)
                G.OnComboChange(&G, G.RealColIndex(G.Col()), G.Row(), I, S);
            if (G.OnComboObjectChange)
                G.OnComboObjectChange(&G, G.RealColIndex(G.Col()), G.Row(), I, S,
                                    I >= 0 && I < FState.Combo->Items()->Count() ? FState.Combo->Items()->Objects(I) : nullptr);
            if (Code == CBN_EDITCHANGE && G.OnComboChange)
                G.OnComboChange(&G, G.Col(), G.Row(), -1, FState.Combo->Text());
        } else if (Code == CBN_CLOSEUP) {
            if (G.MouseActions()->DirectComboClose) {
                const int I = FState.Combo->ItemIndex();
                // The chosen item's text is put into the field before EndCellEdit. The commit
                // reads the field, so it then writes that item.
                if (I >= 0)
                    FState.Combo->SetText(FState.Combo->Items()->Strings(I));
                EndCellEdit();
            }
            if (G.OnComboCloseUp)
                G.OnComboCloseUp(&G, G.Row(), G.RealColIndex(G.Col()));
        }
        // False is returned even after the relays, so the message is reported as not handled.
        return false;
    }
    if (FState.Link != nullptr && (Code == CBN_SELCHANGE || Code == CBN_EDITCHANGE)) {
        TWinControl* Ctl = FState.Link->GetEditControl();
        if (Ctl != nullptr && Ctl->HandleAllocated() && Ctl->Handle() == From && G.OnComboChange) {
            // CB_GETCURSEL gives -1 without a selection. The event then gets -1 and an empty
            // string.
            const auto I = static_cast<int>(SendMessageW(From, CB_GETCURSEL, 0, 0));
            String S;
            if (I >= 0) {
                // The item is read whole, however long it is.
                const auto Len = SendMessageW(From, CB_GETLBTEXTLEN, static_cast<WPARAM>(I), 0);
                if (Len > 0) {
                    // The buffer holds the item's length plus one for the terminating zero. A
                    // failed read, where Got is 0 or less, leaves an empty text.
                    WideString W(static_cast<std::size_t>(Len) + 1, L'\0');
                    const auto Got = SendMessageW(From, CB_GETLBTEXT, static_cast<WPARAM>(I),
                                                  reinterpret_cast<LPARAM>(W.data()));
                    W.resize(Got > 0 ? static_cast<std::size_t>(Got) : 0);
                    S = WideToStr(W);
                }
            }
            G.OnComboChange(&G, G.Col(), G.Row(), I, S);
        }
        return false;
    }
    return false;
}
