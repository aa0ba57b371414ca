// The grid's special in-place editors: per class, the exit keys, the check
// before leaving, what Esc puts back, and the events they fire on the grid.
#include "grid/interaction/InplaceEditors.h"

#include <commctrl.h>

#include <algorithm>
#include <type_traits>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/interaction/LocaleFormats.h"
#include "grid/interaction/ProInplaceEdit.h"
#include "grid/interaction/GridEditing.h"

TProStringGrid* EditorGridOf(TComponent* AOwner)
{
    // An editor's owner must be the grid, so Grid is never null in the editors below. Any other
    // owner raises EInvalidCast.
    auto* G = dynamic_cast<TProStringGrid*>(AOwner);
    if (G == nullptr)
        throw EInvalidCast("Invalid class typecast");
    return G;
}

namespace {

// GetKeyState sets the high bit of its answer while the key is down, which makes the answer
// negative.
bool Held(int VKey) { return GetKeyState(VKey) < 0; }

// Digits and minus signs are kept and the locale's decimal separator becomes '.'. With ',' as the
// separator, "1.234,5 €" gives "1234.5". Text that cannot be converted gives 0.
double NumberOf(const String& S)
{
    String N;
    const char Dec = FormatSettings().DecimalSeparator;
    for (char C : S) {
        if ((C >= '0' && C <= '9') || C == '-')
            N += C;
        else if (C == Dec)
            N += '.';
    }
    try {
        return N.empty() ? 0.0 : std::stod(N);
    } catch (...) {
        return 0.0;
    }
}

} // namespace

// --- TGridSpin -------------------------------------------------------------------

TGridSpin::TGridSpin(TComponent* AOwner) : TGridEditorOf<TPsgSpinEdit>(AOwner)
{
    // These defaults set a 0 to 100 range stepped by 1.
    MaxValue = 100;
    MinValue = 0;
    Increment = 1;
}

bool TGridSpin::IsExitKey(Word Key, TShiftState)
{
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
}

bool TGridSpin::CheckBeforeLeave()
{
    // The answer comes from AnsiCheck, which is given a setter so it can write a changed text back
    // into the editor.
    return AnsiCheck(Text(), [this](const String& S) { SetText(S); });
}

void TGridSpin::RestoreOnEsc()
{
    SetText(Grid->Editing().State().TextBefore);
    // For the number kinds the spin value is also set from the old text through NumberOf. A normal
    // spin truncates, so "12.7" gives 12; date and time spins get only the text.
    if (SpinType() == sptNormal)
        SetValue(static_cast<int>(NumberOf(Grid->Editing().State().TextBefore)));
    else if (SpinType() == sptFloat)
        SetFloatValue(NumberOf(Grid->Editing().State().TextBefore));
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_HOME || Key == VK_END) {
        const bool Home = Key == VK_HOME;
        // Home sets the maximum and End the minimum. OnSpinClick then reports Value() with Up true
        // for Home, for both the normal and the float kinds.
        if (SpinType() == sptNormal)
            SetValue(Home ? MaxValue : MinValue);
        else if (SpinType() == sptFloat)
            SetFloatValue(Home ? MaxFloatValue : MinFloatValue);
        if (Grid->OnSpinClick)
            Grid->OnSpinClick(Grid, Grid->Col(), Grid->Row(), Value(), Home);
    }
    // The key always goes on to the base handling afterwards, Home and End included.
    TGridEditorOf<TPsgSpinEdit>::KeyDown(Key, Shift);
}

void TGridSpin::UpButtonClick(TObject* Sender)
{
    // The base steps the value first, so the event reports the new value.
    TPsgSpinEdit::UpButtonClick(Sender);
    FireSpinEvent(true);
}

void TGridSpin::DownButtonClick(TObject* Sender)
{
    TPsgSpinEdit::DownButtonClick(Sender);
    FireSpinEvent(false);
}

void TGridSpin::FireSpinEvent(bool Up)
{
    const int C = Grid->Col();
    const int R = Grid->Row();
    switch (SpinType()) {
    case sptNormal:
        if (Grid->OnSpinClick)
            Grid->OnSpinClick(Grid, C, R, Value(), Up);
        break;
    case sptFloat:
        if (Grid->OnFloatSpinClick)
            Grid->OnFloatSpinClick(Grid, C, R, FloatValue(), Up);
        break;
    case sptDate:
        if (Grid->OnDateSpinClick)
            Grid->OnDateSpinClick(Grid, C, R, DateValue(), Up);
        break;
    // The default branch covers every kind other than normal, float and date, so the time event
    // fires for them.
    default:
        if (Grid->OnTimeSpinClick)
            Grid->OnTimeSpinClick(Grid, C, R, TimeValue(), Up);
        break;
    }
}

void TGridSpin::Change()
{
    TPsgSpinEdit::Change();
    if (Grid->OnEditChange)
        Grid->OnEditChange(Grid, Grid->Col(), Grid->Row(), Text());
}

// --- The combo editors ---------------------------------------------------------------

namespace {

// The 8-bit items are widened so that one template compares both kinds of list.
WideString ItemText(TStrings* Items, int I) { return StrToWide(Items->Strings(I)); }
WideString ItemText(TWideStrings* Items, int I) { return Items->Strings(I); }

WideString UpperWide(WideString S)
{
    // An empty string is returned without a call, so CharUpperBuffW never gets an empty buffer.
    if (!S.empty())
        CharUpperBuffW(S.data(), static_cast<DWORD>(S.size()));
    return S;
}

// The first of the items that begins with Typed (compared upper-cased
// unless case-sensitive); -1 when none does.
template <class TItems>
int FindPrefixItem(TItems* Items, const WideString& Typed, bool Case)
{
    const WideString Prefix = Case ? Typed : UpperWide(Typed);
    for (int i = 0; i < Items->Count(); ++i) {
        const WideString Item = Case ? ItemText(Items, i) : UpperWide(ItemText(Items, i));
        // An item shorter than the prefix compares only its own length and fails. With Typed "ap",
        // items "Banana" and "Apple" and no case sensitivity, the answer is 1.
        if (Item.compare(0, Prefix.size(), Prefix) == 0)
            return i;
    }
    return -1;
}

// Keys typed into a combo's edit field come to the combo's key handling
// first, as they do for the list style without an edit field.
bool RouteChildKey(TWinControl* Combo, UINT Msg, WPARAM WParam, LRESULT& Result)
{
    switch (Msg) {
    case WM_KEYDOWN:
        // A key the combo reports as handled answers 0 and goes no further; any other key falls
        // through to the field's own handling.
        if (Combo->DoKeyDown(static_cast<Word>(WParam), KeyboardShiftState())) {
            Result = 0;
            return true;
        }
        return false;
    case WM_KEYUP:
        if (Combo->DoKeyUp(static_cast<Word>(WParam), KeyboardShiftState())) {
            Result = 0;
            return true;
        }
        return false;
    case WM_GETDLGCODE:
        // Claiming all keys keeps dialog navigation from taking Tab, Enter or the arrows from the
        // field.
        Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        return true;
    default: return false;
    }
}

// The edit field of a combo box; nullptr for the list style.
HWND ComboEditField(HWND Combo)
{
    COMBOBOXINFO Info{};
    Info.cbSize = sizeof Info;
    // The list style reports no item window or the combo itself, and both give nullptr.
    if (GetComboBoxInfo(Combo, &Info) && Info.hwndItem != nullptr && Info.hwndItem != Combo)
        return Info.hwndItem;
    return nullptr;
}

} // namespace

template <class TBase>
bool TGridComboOf<TBase>::IsExitKey(Word Key, TShiftState Shift)
{
    if (ListMode())
        return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT;
    // Alt+Down opens the list of the 8-bit combo.
    if (Key == VK_DOWN && (Shift & ssAlt) != 0 && std::is_same_v<TBase, TPSGComboBox>)
        return false;
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT
           || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
}

template <class TBase>
void TGridComboOf<TBase>::CaretToEnd()
{
    // The selection is empty and at the end, so for "abc" the caret is at 3.
    const auto Length = static_cast<int>(GetWindowTextLengthW(this->Handle()));
    SendMessageW(this->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Length, Length));
}

template <class TBase>
void TGridComboOf<TBase>::KeyUp(Word& Key, TShiftState Shift)
{
    // Enter's key-up does not reach the base. Type-ahead runs after every key-up.
    if (Key != VK_RETURN)
        TBase::KeyUp(Key, Shift);
    LookupComplete();
}

// Type-ahead: the text before the caret completed by the first item that
// begins with it, which is selected; the completed part is selected in the
// edit field.
template <class TBase>
void TGridComboOf<TBase>::LookupComplete()
{
    // The 8-bit combo also completes from the grid's lookup items.
    constexpr bool GridItemsToo = std::is_same_v<TBase, TPSGComboBox>;
    // Type-ahead needs the combo's own switch, the grid's Lookup, an edit field (not
    // csDropDownList) and a window handle.
    if (!FLookupEnabled || !this->Grid->Lookup || this->Style() == csDropDownList || !this->HandleAllocated())
        return;
    DWORD S = 0;
    DWORD E = 0;
    SendMessageW(this->Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&S), reinterpret_cast<LPARAM>(&E));
    WideString W;
    if constexpr (std::is_same_v<TBase, TPSGComboBox>)
        W = StrToWide(this->Text());
    else
        W = this->Text();
    // Only the part before the start of the selection counts as typed. The position is capped at
    // the text length, and a caret at 0 completes nothing.
    const std::size_t Caret = std::min<std::size_t>(S, W.size());
    if (Caret == 0)
        return;
    const WideString Typed = W.substr(0, Caret);
    const bool Case = this->Grid->LookupCaseSensitive;
    WideString Item;
    int I = FindPrefixItem(this->Items(), Typed, Case);
    if (I >= 0) {
        Item = ItemText(this->Items(), I);
    } else if (GridItemsToo) {
        const int J = FindPrefixItem(this->Grid->LookupItems(), Typed, Case);
        if (J < 0)
            return;
        Item = ItemText(this->Grid->LookupItems(), J);
    } else {
        return;
    }
    // The typed letters keep their own case. Typed "ap" and the item "Apple" give "apple", and the
    // selection 2 to 5 lets the next key replace the completed part.
    WideString Done = Typed + Item.substr(std::min(Caret, Item.size()));
    // The completed text is capped at 255 characters.
    if (Done.size() > 255)
        Done.resize(255);
    // An item is selected only when it comes from the combo's own list. A match in the grid's
    // lookup items supplies only the text.
    if (I >= 0)
        this->SetItemIndex(I);
    if constexpr (std::is_same_v<TBase, TPSGComboBox>)
        this->SetText(WideToStr(Done));
    else
        this->SetText(Done);
    SendMessageW(this->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Caret, Done.size()));
}

template <class TBase>
void TGridComboOf<TBase>::KeepInHistory()
{
    const auto T = this->Text();
    // The text is added to the items only with LookupHistory, when it is not empty and when
    // IndexOf does not find it already, so no duplicates are added.
    if (this->Grid->LookupHistory && !T.empty() && this->Items()->IndexOf(T) < 0)
        this->Items()->Add(T);
}

template <class TBase>
int TGridComboOf<TBase>::ItemHeight() const
{
    if (!this->HandleAllocated())
        return std::max(16, -this->Font()->Height() + 6);
    const HWND H = const_cast<TGridComboOf*>(this)->Handle();
    return static_cast<int>(SendMessageW(H, CB_GETITEMHEIGHT, 0, 0));
}

template <class TBase>
void TGridComboOf<TBase>::FitToCell(int H)
{
    // The cell height is stored even without a handle, so WindowHeight uses it from then on.
    FCellHeight = H;
    if (!this->HandleAllocated())
        return;
    const HWND Wnd = this->Handle();
    // Index -1 sets the height of the selection field. A 24-pixel cell gives 18, and the floor
    // keeps it at 0 or above.
    SendMessageW(Wnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(0, H - 6));
    SetWindowPos(Wnd, nullptr, 0, 0, this->Width(), WindowHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Once fitted to a cell the window keeps DropDownCount + 1 items' height for
// the list below the box, however many items there are.
template <class TBase>
int TGridComboOf<TBase>::WindowHeight() const
{
    if (FCellHeight <= 0)
        return TBase::WindowHeight();
    // With items 16 high, a DropDownCount of 8 and a 24-pixel cell, the window is 16 * 9 + 24 =
    // 168 pixels high.
    return ItemHeight() * (this->DropDownCount() + 1) + FCellHeight;
}

template <class TBase>
void TGridComboOf<TBase>::AutoSizeDropWidth()
{
    // The drop width starts at the combo's width and grows to the widest item as drawn on the
    // grid's canvas. With a scroll bar the margin is 25 pixels; without one an item wider than W -
    // 5 sets W to its width + 8, so a 120-pixel item on a 100-pixel combo gives 128.
    int W = this->Width();
    TCanvas* C = this->Grid->Canvas();
    const bool Scrolls = this->Items()->Count() > this->DropDownCount();
    for (int i = 0; i < this->Items()->Count(); ++i) {
        const int Tw = C->TextWidth(WideToStr(ItemText(this->Items(), i)));
        if (Scrolls && Tw > W - 25)
            W = Tw + 25;
        else if (!Scrolls && Tw > W - 5)
            W = Tw + 8;
    }
    this->SetDropWidth(W);
}

// A click with CaretPositioning opened the editor: the caret goes to the
// character under the mouse, nothing selected, once the showing is over.
template <class TBase>
void TGridComboOf<TBase>::DoEnter()
{
    TBase::DoEnter();
    TGridEditState& S = this->Grid->Editing().State();
    if (S.CaretRequest && this->HandleAllocated()) {
        // The request is used once. Posting the message lets it run only after the messages that
        // show the editor have been handled.
        S.CaretRequest = false;
        PostMessageW(this->Handle(), CaretToMouseMessage(), 0, 0);
    }
}

// The wheel steps through the items: towards the user to the next one, away
// to the previous one; the grid's change events follow and the message goes
// no further.
template <class TBase>
void TGridComboOf<TBase>::WndProc(TMessage& Message)
{
    if (Message.Msg == CaretToMouseMessage()) {
        // No edit field or no character under the mouse leaves the selection as it is. Either way
        // the message goes no further.
        const HWND Field = ComboEditField(this->Handle());
        const int At = Field != nullptr ? CharUnderMouse(Field, this->Handle()) : -1;
        if (At >= 0)
            SendMessageW(this->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(At, At));
        return;
    }
    if constexpr (std::is_same_v<TBase, TPSGUniComboBox>) {
        // A changed selection of the Unicode combo is reported before the
        // combo takes the item's text.
        if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == CBN_SELCHANGE && this->Grid->OnComboChange) {
            TProStringGrid* G = this->Grid;
            const int I = static_cast<int>(SendMessageW(this->Handle(), CB_GETCURSEL, 0, 0));
            const String Item = I >= 0 && I < this->Items()->Count() ? WideToStr(ItemText(this->Items(), I)) : String();
            G->OnComboChange(G, G->RealColIndex(G->Col()), G->Row(), I, Item);
        }
    }
    // The wheel is handled here only while the combo is shown; every other message goes to the
    // base, including the selection change just reported.
    if (Message.Msg != WM_MOUSEWHEEL || !this->Visible()) {
        TBase::WndProc(Message);
        return;
    }
    Message.Result = 0;
    const auto Delta = static_cast<short>(HIWORD(Message.WParam));
    const int Count = this->Items()->Count();
    int I = this->ItemIndex();
    // A negative delta moves to the next item and a positive one to the previous. At either end
    // the wheel is used up with no change and no events: with 5 items at index 4, turning towards
    // the user does nothing.
    if (Delta < 0 && I < Count - 1)
        ++I;
    else if (Delta > 0 && I > 0)
        --I;
    else
        return;
    this->SetItemIndex(I);
    TProStringGrid* G = this->Grid;
    const String Item = WideToStr(ItemText(this->Items(), I));
    const int C = G->RealColIndex(G->Col());
    // The grid's events fire in this order, each with the real column index and the item's text.
    if (G->OnEditChange)
        G->OnEditChange(G, C, G->Row(), Item);
    if (G->OnComboChange)
        G->OnComboChange(G, C, G->Row(), I, Item);
    if (G->OnComboObjectChange)
        G->OnComboObjectChange(G, C, G->Row(), I, Item, this->Items()->Objects(I));
}

// The template's members are defined only in this file, so these two are the only bases the combo
// template is built for.
template class TGridComboOf<TPSGComboBox>;
template class TGridComboOf<TPSGUniComboBox>;

// --- TGridCombo ------------------------------------------------------------------

TGridCombo::TGridCombo(TComponent* AOwner) : TGridComboOf<TPSGComboBox>(AOwner) { SetButtonWidth(16); }

void TGridCombo::ExitKey(Word& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        // Esc puts back the cell's text and selects its item when the list has it.
        const String Cell = Grid->GetCurrentCellText();
        const int I = Items()->IndexOf(Cell);
        if (I >= 0)
            SetItemIndex(I);
        SetText(Cell);
    }
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        // A refused value swallows the key and the combo stays open.
        if (!AnsiCheck(Text(), [this](const String& S) { SetText(S); })) {
            Key = 0;
            return;
        }
        // When Enter or Tab moves the grid itself, the key is swallowed and no LeaveEditor
        // follows.
        if (EnterAdvances(Key) || TabOut(Key, Shift)) {
            Key = 0;
            return;
        }
    }
    const Word K = Key;
    Key = 0;
    // In the list style the edit ends first. Left and Right then move the grid through a copy of
    // the key, and LeaveEditor gets 0 so the key does not act twice.
    if (ListMode()) {
        Grid->EndCellEdit();
        if (K == VK_LEFT || K == VK_RIGHT) {
            Word G = K;
            Grid->Editing().GridKeyDown(G, Shift);
            Grid->LeaveEditor(0, Shift);
        } else {
            Grid->LeaveEditor(K, Shift);
        }
        return;
    }
    Grid->LeaveEditor(K, Shift);
}

// The edit field's keys go to the combo box's key handling first; Enter, Tab
// and Esc characters stop there, the wheel goes to the combo box.
void TGridCombo::FieldMessage(TMessage& Message, const TCallPrevious& Previous)
{
    const UINT Msg = Message.Msg;
    const WPARAM WParam = Message.WParam;
    LRESULT Result = 0;
    bool Handled = false;
    // Enter, Tab and Esc characters are answered 0 so the edit field neither inserts them nor
    // beeps; their keys were already handled on key-down.
    if (Msg == WM_CHAR && (WParam == '\r' || WParam == '\t' || WParam == 27)) {
        Handled = true;
    } else if (Msg == WM_MOUSEWHEEL) {
        // The wheel is sent to the combo window, whose WndProc steps the items.
        Message.Result = SendMessageW(Handle(), Msg, WParam, Message.LParam);
        return;
    } else {
        Handled = GuardCallback([&] { return RouteChildKey(this, Msg, WParam, Result); }, false);
    }
    if (Msg == WM_CHAR && !Handled) {
        Handled = GuardCallback([&] {
            // A character the routing did not take is narrowed to the 8-bit character set for
            // DoKeyPress. When DoKeyPress takes it, the message answers 0.
            char Key = WideToStr(WideString(1, static_cast<wchar_t>(WParam))).c_str()[0];
            return DoKeyPress(Key);
        }, false);
    }
    if (Handled)
        Message.Result = Result;
    else
        Previous(Message);
}

void TGridCombo::CreateWnd()
{
    TPSGComboBox::CreateWnd();
    // The hook is set each time the window is created, so a recreated combo hooks its new edit
    // field.
    if (const HWND Field = ComboEditField(Handle()))
        FFieldHook = HookWndProc(Field, [this](TMessage& Message, const TCallPrevious& Previous) {
            FieldMessage(Message, Previous);
        });
}

void TGridCombo::KeyPress(char& Key)
{
    // The grid's OnKeyPress sees every character first, with the combo as sender, before Enter and
    // Tab are swallowed.
    if (Grid->OnKeyPress)
        Grid->OnKeyPress(this, Key);
    const int Before = ItemIndex();
    if (Key == '\r' || Key == '\t') {
        Key = 0;
        return;
    }
    TPSGComboBox::KeyPress(Key);
    // OnComboChange fires only when the base handling moved the item index, as type-select in the
    // list does.
    if (ItemIndex() != Before && Grid->OnComboChange)
        Grid->OnComboChange(this, Grid->RealColIndex(Grid->Col()), Grid->Row(), ItemIndex(), Text());
}

void TGridCombo::Change()
{
    TPSGComboBox::Change();
    if (Grid->OnEditChange)
        Grid->OnEditChange(Grid, Grid->Col(), Grid->Row(), Text());
}

void TGridCombo::DoExit()
{
    // The typed text is added to the history before the base exit runs.
    KeepInHistory();
    TGridComboOf<TPSGComboBox>::DoExit();
}

// --- TGridEditBtn ------------------------------------------------------------------

TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TGridEditorOf<TPsgEditBtn>(AOwner)
{
    OnClickBtn = [this](TObject* Sender) { ButtonClick(Sender); };
}

void TGridEditBtn::ButtonClick(TObject*)
{
    // The text becomes whatever DoEllipsClick answers for the current text. The whole text is then
    // selected, so typing replaces it.
    SetText(Grid->DoEllipsClick(Text()));
    SelectAll();
}

bool TGridEditBtn::IsExitKey(Word Key, TShiftState Shift)
{
    // With Ctrl held no key leaves the editor, so Ctrl with an arrow or page key stays in the
    // field.
    if ((Shift & ssCtrl) != 0)
        return false;
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT
           || Key == VK_UP || Key == VK_DOWN;
}

bool TGridEditBtn::CheckBeforeLeave()
{
    return AnsiCheck(Text(), [this](const String& S) { SetText(S); });
}

void TGridEditBtn::RestoreOnEsc() { SetText(Grid->Editing().State().TextBefore); }

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift)
{
    if (Grid->OnKeyDown)
        Grid->OnKeyDown(Grid, Key, Shift);
    // The caret position before the key is kept for KeyUp. After Left the caret is at 0 whether it
    // started at 1 or at 0, and only a caret that started at 0 walks off.
    FCaretAtKeyDown = SelStart();
    if (!IsExitKey(Key, Shift)) {
        TPsgEditBtn::KeyDown(Key, Shift);
        return;
    }
    // Exit keys reach the editor's own OnKeyDown and then ExitKey instead of the base; the grid's
    // OnKeyDown has already seen every key.
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    ExitKey(Key, Shift);
}

void TGridEditBtn::KeyPress(char& Key)
{
    if (Grid->OnKeyPress)
        Grid->OnKeyPress(Grid, Key);
    if (Key == '\r') {
        Key = 0;
        return;
    }
    TPsgEditBtn::KeyPress(Key);
}

// The character filter of the numeric and float editor types; true passes.
bool TGridEditBtn::FilterChar(wchar_t Ch)
{
    const TFormatSettings& F = FormatSettings();
    // The control characters are backspace, tab, carriage return and escape.
    const bool Control = Ch == 8 || Ch == 9 || Ch == 13 || Ch == 27;
    const bool Digit = Ch >= L'0' && Ch <= L'9';
    const String T = Text();
    const TEditorType Type = Grid->Editing().State().InUse;
    if (Type == edNumericEditBtn) {
        if (Control || Digit)
            return true;
        // A minus passes only at position 0 when the text has none: with "12" a minus at caret 0
        // passes, and at caret 2 it beeps.
        if (Ch == L'-' && T.find('-') == String::npos && SelStart() == 0)
            return true;
        MessageBeep(0);
        return false;
    }
    if (Type == edFloatEditBtn) {
        if (Control || Digit)
            return true;
        const WideString W = StrToWide(T);
        const WideString Sel = W.substr(std::min<std::size_t>(SelStart(), W.size()), SelLength());
        // The 8-bit separators are widened through unsigned char so they compare with the wide
        // character.
        const auto Dec = static_cast<wchar_t>(static_cast<unsigned char>(F.DecimalSeparator));
        const auto Tho = static_cast<wchar_t>(static_cast<unsigned char>(F.ThousandSeparator));
        // The decimal separator is tested first. It passes when the text has none yet or when the
        // selection, which the character replaces, holds the one already there.
        if (Ch == Dec)
            return W.find(Dec) == WideString::npos || Sel.find(Dec) != WideString::npos;
        // Thousand separators, and any ',' or '.' that is not the decimal separator, are dropped
        // without a beep.
        if (Ch == Tho || Ch == L',' || Ch == L'.')
            return false;
        if (Ch == L'-') {
            if (Sel.find(L'-') != WideString::npos || (SelStart() == 0 && W.find(L'-') == WideString::npos))
                return true;
            MessageBeep(0);
            return false;
        }
        // Any other character, letters included, passes only while Ctrl is down, so the control
        // characters of Ctrl shortcuts still get through.
        return Held(VK_CONTROL);
    }
    return true;
}

void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift)
{
    if (Grid->OnKeyUp)
        Grid->OnKeyUp(Grid, Key, Shift);
    TNavigation* Nav = Grid->Navigation();
    const bool Plain = (Shift & (ssShift | ssCtrl | ssAlt)) == 0;
    const int Len = static_cast<int>(HandleAllocated() ? GetWindowTextLengthW(Handle()) : 0);
    // With CursorWalkEditor, a plain Right with the caret at the end or a plain Left from position
    // 0, with nothing selected, leaves the editor. For "abc", Right at caret 3 walks forward.
    if (Nav->CursorWalkEditor && Plain && SelLength() == 0
        && ((Key == VK_RIGHT && SelStart() == Len) || (Key == VK_LEFT && FCaretAtKeyDown == 0))) {
        const bool Back = Key == VK_LEFT;
        Key = 0;
        // A click control next to the editor may take the walk; if it does, the grid is not moved.
        if (Grid->Editing().WalkOntoClickControl(Back, Text()))
            return;
        if (Grid->CanFocus())
            Grid->SetFocus();
        // The walk always goes along the row: the direction is forced to left-right for this one
        // advance and then restored.
        const TAdvanceDirection Keep = Nav->AdvanceDirection();
        Nav->SetAdvanceDirection(adLeftRight);
        Grid->AdvanceAfterEdit(Grid->Col(), Grid->Row(), Nav->CursorWalkAlwaysEdit, true, Back);
        Nav->SetAdvanceDirection(Keep);
        return;
    }
    if (Key != VK_RETURN)
        TPsgEditBtn::KeyUp(Key, Shift);
}

// The paste goes through the grid's paste events; a value the application
// changed is what is pasted.
void TGridEditBtn::Paste()
{
    String Value;
    // When the grid's paste events refuse, nothing is pasted. Otherwise Value holds the text to
    // insert.
    if (!Grid->Editing().EditorPasteText(this, Value))
        return;
    const WideString W = StrToWide(Value);
    // EM_REPLACESEL with TRUE replaces the selection and lets the paste be undone.
    SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(W.c_str()));
}

void TGridEditBtn::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_PASTE) {
        Message.Result = 0;
        // The paste is answered 0 and never reaches the base; a disabled or read-only editor
        // pastes nothing.
        if (EditorEnabled && !ReadOnly())
            Paste();
        return;
    }
    // A character the filter refuses is dropped before the base sees it.
    if (Message.Msg == WM_CHAR && !FilterChar(static_cast<wchar_t>(Message.WParam))) {
        Message.Result = 0;
        return;
    }
    TPsgEditBtn::WndProc(Message);
}

void TGridEditBtn::Change()
{
    TPsgEditBtn::Change();
    if (Grid->OnEditChange)
        Grid->OnEditChange(Grid, Grid->Col(), Grid->Row(), Text());
}

// --- TGridUnitEditBtn ----------------------------------------------------------------

TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner) : TGridEditorOf<TPsgUnitEditBtn>(AOwner) {}

bool TGridUnitEditBtn::IsExitKey(Word Key, TShiftState)
{
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT
           || Key == VK_UP || Key == VK_DOWN;
}

bool TGridUnitEditBtn::CheckBeforeLeave()
{
    // Only the number is checked; the write-back adds the unit.
    return AnsiCheck(Text(), [this](const String& S) { SetText(S); });
}

void TGridUnitEditBtn::RestoreOnEsc()
{
    // The unit is cleared before the cell's text is put back.
    SetUnitID(String());
    SetText(Grid->GetCurrentCellText());
}

void TGridUnitEditBtn::KeyPress(char& Key)
{
    if (Key == '\r') {
        Key = 0;
        return;
    }
    TPsgUnitEditBtn::KeyPress(Key);
}

// --- TGridCheckBox ---------------------------------------------------------------------

bool TGridCheckBox::IsExitKey(Word Key, TShiftState)
{
    // Tab and Esc are not exit keys of the check box.
    return Key == VK_RETURN || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_UP
           || Key == VK_RIGHT || Key == VK_DOWN;
}

void TGridCheckBox::ExitKey(Word& Key, TShiftState Shift)
{
    const Word K = Key;
    Key = 0;
    // Every exit key is swallowed and the focus goes to the grid. Enter then advances and Up or
    // Down move the grid; the other exit keys only return the focus.
    FocusGridAfterEdit();
    if (K == VK_RETURN) {
        Grid->AdvanceAfterEdit(Grid->Col(), Grid->Row(), false, false, false);
    } else if (K == VK_UP || K == VK_DOWN) {
        Word G = K;
        Grid->Editing().GridKeyDown(G, Shift);
    }
}

// --- TGridButton --------------------------------------------------------------------------

bool TGridButton::IsExitKey(Word Key, TShiftState)
{
    return Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN || Key == VK_ESCAPE;
}

bool TGridButton::WantsSpecialKey(Word Key)
{
    // Claiming Esc and the arrows brings them to the key handling instead of to dialog navigation.
    if (Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN)
        return true;
    return TButton::WantsSpecialKey(Key);
}

// The button hides itself and gives the key to the grid.
void TGridButton::ExitKey(Word& Key, TShiftState)
{
    const Word K = Key;
    Key = 0;
    // An arrow is sent to the grid as a key-down while the button is still shown, and its key-up
    // follows once the grid has the focus.
    if (K != VK_ESCAPE && Grid->HandleAllocated())
        SendMessageW(Grid->Handle(), WM_KEYDOWN, K, 0);
    SetVisible(false);
    SetEnabled(false);
    // The shared edit state is cleared so the grid no longer counts an editor as open or shown.
    Grid->Editing().State().Active = false;
    Grid->Editing().State().Shown = nullptr;
    if (Grid->CanFocus())
        Grid->SetFocus();
    if (K == VK_ESCAPE) {
        // Esc puts back the text from before the edit and then gives the grid its own Esc.
        Grid->RestoreEditText();
        if (Grid->HandleAllocated())
            SendMessageW(Grid->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    } else if (Grid->HandleAllocated()) {
        SendMessageW(Grid->Handle(), WM_KEYUP, K, 0);
    }
}

void TGridButton::Press()
{
    // The ellipsis event may show a window of its own, which takes the
    // focus for a while: that is no end of the edit.
    FPressing = true;
    String Caption;
    try {
        Caption = Grid->DoEllipsClick(Text());
    } catch (...) {
        // The flag is cleared before the exception goes on, so a later exit still ends the edit.
        FPressing = false;
        throw;
    }
    FPressing = false;
    SetText(Caption);
    // The caption goes to both the button and the cell, so nothing is left to write back when the
    // button exits.
    Grid->SetCurrentCellText(Caption);
}

void TGridButton::KeyUp(Word& Key, TShiftState Shift)
{
    TButton::KeyUp(Key, Shift);
    if (Key == VK_SPACE) {
        Press();
        // Invalidate repaints the button with its new caption.
        Invalidate();
    }
}

// A left button released over the button presses it, as Space does.
void TGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TButton::MouseUp(Button, Shift, X, Y);
    // Only a release inside the client area counts: with a width of 80, X = 80 is outside.
    if (Button == mbLeft && X >= 0 && Y >= 0 && X < Width() && Y < Height())
        Press();
}

// Losing the focus to another control ends the edit as for the other
// editors (nothing is written back: the caption went to the cell when the
// button was pressed).
void TGridButton::DoExit()
{
    // While the ellipsis event runs, only the plain button exit runs and the edit stays open.
    if (FPressing)
        TButton::DoExit();
    else
        TGridEditorOf<TButton>::DoExit();
}

// --- Unicode editors ------------------------------------------------------------------------

template <class TBase, bool WriteFirst, bool ReRead>
bool TGridUniEditorOf<TBase, WriteFirst, ReRead>::IsExitKey(Word Key, TShiftState)
{
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_UP || Key == VK_DOWN;
}

template <class TBase, bool WriteFirst, bool ReRead>
bool TGridUniEditorOf<TBase, WriteFirst, ReRead>::CheckBeforeLeave()
{
    // The template's two flags go unchanged to WideCheck, together with a setter for the wide
    // text.
    return this->WideCheck(this->Text(), WriteFirst, ReRead, [this](const WideString& S) { this->SetText(S); });
}

template <class TBase, bool WriteFirst, bool ReRead>
void TGridUniEditorOf<TBase, WriteFirst, ReRead>::RestoreOnEsc()
{
    this->SetText(this->Grid->ReadWideCellText(this->Grid->Col(), this->Grid->Row()));
}

template <class TBase, bool WriteFirst, bool ReRead>
void TGridUniEditorOf<TBase, WriteFirst, ReRead>::DoEnter()
{
    TBase::DoEnter();
    if (!this->HandleAllocated())
        return;
    // With EditSelectAll the whole text is selected; otherwise the caret goes to the end, so a
    // 5-character text gets 5,5.
    if (this->Grid->Navigation()->EditSelectAll) {
        SendMessageW(this->Handle(), EM_SETSEL, 0, -1);
    } else {
        const auto Length = static_cast<int>(GetWindowTextLengthW(this->Handle()));
        SendMessageW(this->Handle(), EM_SETSEL, static_cast<WPARAM>(Length), Length);
    }
}

template <class TBase, bool WriteFirst, bool ReRead>
void TGridUniEditorOf<TBase, WriteFirst, ReRead>::DoExit()
{
    // An exit during the showing goes through the common editor exit.
    if (this->Grid->Editing().State().Showing) {
        TGridEditorOf<TBase>::DoExit();
        return;
    }
    // The wide text is stored in the shared state before EndCellEdit runs, and only after that is
    // the editor's text replaced by a single space.
    this->Grid->Editing().State().LastWideText = this->Text();
    this->Grid->EndCellEdit();
    this->SetText(WideString(L" "));
    TBase::DoExit();
}

// These three are the only combinations built: the plain edit with no flags, the button edit with
// both and the memo with only WriteFirst.
template class TGridUniEditorOf<TPsgUniEdit, false, false>;
template class TGridUniEditorOf<TPsgUniEditBtn, true, true>;
template class TGridUniEditorOf<TPsgUniMemo, true, false>;

// Enter is not an exit key of the memo; WantsSpecialKey claims it so it reaches the memo.
bool TGridUniMemo::IsExitKey(Word Key, TShiftState) { return Key == VK_TAB || Key == VK_ESCAPE; }

bool TGridUniMemo::WantsSpecialKey(Word Key)
{
    if (Key == VK_RETURN)
        return true;
    // Tab is claimed only with goTabs.
    if (Key == VK_TAB)
        return Grid->HasOption(goTabs);
    return TPsgUniMemo::WantsSpecialKey(Key);
}

void TGridUniMemo::KeyPress(char& Key)
{
    // The Tab character is swallowed, so no tab is inserted.
    if (Key == '\t') {
        Key = 0;
        return;
    }
    TPsgUniMemo::KeyPress(Key);
}

TGridUniCombo::TGridUniCombo(TComponent* AOwner) : TGridComboOf<TPSGUniComboBox>(AOwner) { SetButtonWidth(16); }

void TGridUniCombo::RestoreOnEsc()
{
    SetText(Grid->ReadWideCellText(Grid->Col(), Grid->Row()));
    // The item is looked up by the cell's 8-bit text, widened, and selected only when it is found.
    const int I = Items()->IndexOf(StrToWide(Grid->GetCurrentCellText()));
    if (I >= 0)
        SetItemIndex(I);
}

void TGridUniCombo::ExitKey(Word& Key, TShiftState Shift)
{
    const Word K = Key;
    Key = 0;
    if (K == VK_ESCAPE)
        RestoreOnEsc();
    // Unlike TGridCombo, this combo runs no check before leaving, and every exit key goes to
    // LeaveEditor after the key is swallowed.
    Grid->LeaveEditor(K, Shift);
}

void TGridUniCombo::KeyPress(char& Key)
{
    if (Key == '\r' || Key == '\t') {
        Key = 0;
        return;
    }
    TPSGUniComboBox::KeyPress(Key);
}

bool TGridUniCombo::ChildMessage(HWND Child, TMessage& Message)
{
    // These messages come from the combo's child windows and take the same routes as in
    // TGridCombo::FieldMessage.
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_KEYUP || Message.Msg == WM_GETDLGCODE) {
        LRESULT Result = 0;
        if (RouteChildKey(this, Message.Msg, Message.WParam, Result)) {
            Message.Result = Result;
            return true;
        }
        return false;
    }
    if (Message.Msg == WM_CHAR && (Message.WParam == '\r' || Message.WParam == '\t' || Message.WParam == 27)) {
        Message.Result = 0;
        return true;
    }
    if (Message.Msg == WM_MOUSEWHEEL) {
        Message.Result = SendMessageW(Handle(), Message.Msg, Message.WParam, Message.LParam);
        return true;
    }
    return TPSGUniComboBox::ChildMessage(Child, Message);
}

void TGridUniCombo::DoExit()
{
    // An exit during the showing goes through the common combo exit, with no history and no
    // write-back.
    if (Grid->Editing().State().Showing) {
        TGridComboOf<TPSGUniComboBox>::DoExit();
        return;
    }
    KeepInHistory();
    Grid->Editing().State().LastWideText = Text();
    Grid->EndCellEdit();
    // Only the csDropDown style has its text replaced by a space after the wide text is saved.
    if (Style() == csDropDown)
        SetText(WideString(L" "));
    TPSGUniComboBox::DoExit();
}

// --- TGridDatePicker ------------------------------------------------------------------------

TGridDatePicker::TGridDatePicker(TComponent* AOwner) : TGridEditorOf<TCustomDateTimePicker>(AOwner)
{
    OnCloseUp = [this](TObject* Sender) { Grid->DoDatePickerCloseUp(Sender); };
}

void TGridDatePicker::SetUpDown(bool Value)
{
    // A call with the current value does nothing. Without a handle, CreateParams applies the flag
    // when the window is created.
    if (Value == FUpDown)
        return;
    FUpDown = Value;
    // DTS_UPDOWN is a creation style, so the window must be recreated for a change to show.
    if (HandleAllocated())
        RecreateWnd();
}

void TGridDatePicker::CreateParams(TCreateParams& Params)
{
    TCustomDateTimePicker::CreateParams(Params);
    if (FUpDown)
        Params.Style |= DTS_UPDOWN;
}

// The picker may keep its month calendar window while it is closed (Wine's
// does, from its creation on): only a shown calendar counts as dropped.
bool TGridDatePicker::CalendarDropped() const
{
    // The cast is needed because HandleAllocated and Handle are not const.
    auto* Self = const_cast<TGridDatePicker*>(this);
    if (!Self->HandleAllocated())
        return false;
    const auto Calendar = reinterpret_cast<HWND>(SendMessageW(Self->Handle(), DTM_GETMONTHCAL, 0, 0));
    return Calendar != nullptr && IsWindowVisible(Calendar);
}

void TGridDatePicker::WndProc(TMessage& Message)
{
    TGridEditorOf<TCustomDateTimePicker>::WndProc(Message);
    // The frame is drawn after the base has painted, so it lies over whatever border the base
    // drew.
    if ((Message.Msg == WM_NCPAINT || Message.Msg == WM_PAINT) && HandleAllocated())
        FrameBorder();
}

void TGridDatePicker::FrameBorder()
{
    // The window DC covers the non-client area as well, so the rectangle starts at 0,0 of the
    // whole window.
    HDC Dc = GetWindowDC(Handle());
    if (Dc == nullptr)
        return;
    RECT W{};
    GetWindowRect(Handle(), &W);
    // Two frames one pixel apart, in the window colour: a 100 by 22 window gets 0,0,100,22 and
    // 1,1,99,21.
    RECT R{0, 0, W.right - W.left, W.bottom - W.top};
    HBRUSH Brush = CreateSolidBrush(ColorToRGB(clWindow));
    FrameRect(Dc, &R, Brush);
    InflateRect(&R, -1, -1);
    FrameRect(Dc, &R, Brush);
    DeleteObject(Brush);
    ReleaseDC(Handle(), Dc);
}

bool TGridDatePicker::IsExitKey(Word Key, TShiftState)
{
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END;
}

void TGridDatePicker::RestoreOnEsc()
{
    const String Cell = Grid->GetCurrentCellText();
    TDateTime V = 0;
    // The cell is parsed as a time or a date by the picker's kind. Text that does not parse gives
    // the current date and time.
    const bool Ok = PlatformKind() == dtkTime ? TryStrToTime(Cell, V) : TryStrToDate(Cell, V);
    if (!Ok)
        V = NowDateTime();
    if (PlatformKind() == dtkTime)
        SetPickerTime(V);
    else
        SetPickerDateTime(V);
}

void TGridDatePicker::ExitKey(Word& Key, TShiftState Shift)
{
    // While the calendar is shown, the key is swallowed and the editor stays open.
    if (CalendarDropped()) {
        Key = 0;
        return;
    }
    const Word K = Key;
    Key = 0;
    if (K == VK_ESCAPE)
        RestoreOnEsc();
    // EnterAdvances gets the saved key because Key has already been zeroed.
    if (EnterAdvances(K))
        return;
    if (K == VK_TAB && Grid->HasOption(goTabs)) {
        // The text the picker shows is read before the grid takes the focus, then written to the
        // cell before tabbing; Shift tabs backwards.
        const String Shown = WideToStr(DisplayText());
        FocusGridAfterEdit();
        Grid->SetCurrentCellText(Shown);
        Grid->TabNavigate((Shift & ssShift) != 0);
        return;
    }
    // Every other exit key goes to LeaveEditor, Esc after the old value has been put back.
    Grid->LeaveEditor(K, Shift);
}
