// The spin edit: value accessors, stepping, the character check, keys and
// the layout of the text beside the spin button.
#include "grid/interaction/PsgSpin.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/Codepage.h"

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Whether Text holds Ch at a position that the selection does not cover.
bool HoldsUncovered(const String& Text, char Ch, int SelStart, int SelLength)
{
    // A match under the selection does not count, because typing replaces it. For example, text
    // "-5" with selection start 0 and length 1 gives false for '-'.
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const int pos = static_cast<int>(i);
        if (Text[i] == Ch && (pos < SelStart || pos >= SelStart + SelLength))
            return true;
    }
    return false;
}

// Only the first M and the first D of the upper-cased short date format are compared. "dd/MM/yyyy"
// gives D at 0 and M at 3, so the result is false. A format with no M also gives false.
bool MonthFirst()
{
    String upper;
    for (char c : FormatSettings().ShortDateFormat)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto m = upper.find('M');
    const auto d = upper.find('D');
    return m != String::npos && (d == String::npos || m < d);
}

} // namespace

int FontCharHeight(const TFont* Font)
{
    return FontCharHeight(Font->Handle());
}

int FontCharHeight(HFONT Font)
{
    // The font is measured on the screen DC, and the previous font is selected back before the DC
    // is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

int EditLineHeight(const TFont* Font)
{
    const int own = FontCharHeight(Font);
    // Integer division is used. For example, own height 16 and system font 16 give 16 + 4 = 20. A
    // smaller own font of 12 gives 12 + 3 = 15.
    return own + std::min(FontCharHeight(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), own) / 4;
}

bool PlaceEditButton(TControl& Edit, TControl& Button, int MinHeight, bool Ctl3D, TBorderStyle Border)
{
    // An edit that is too short is grown to MinHeight and the button is left unplaced. The false
    // result tells the caller not to send the text rectangle.
    if (Edit.Height() < MinHeight) {
        Edit.SetHeight(MinHeight);
        return false;
    }
    const int bw = Button.Width();
    // With Ctl3D, the button sits at the top and is inset from the right and bottom by k (1
    // without a border, 5 with one). For example, width 100, button 15 and bsSingle give x = 80.
    // Without Ctl3D, it sits one pixel down and three pixels shorter than the edit.
    if (Ctl3D) {
        const int k = Border == bsNone ? 1 : 5;
        Button.SetBounds(Edit.Width() - bw - k, 0, bw, Edit.Height() - k);
    } else {
        Button.SetBounds(Edit.Width() - bw, 1, bw, Edit.Height() - 3);
    }
    return true;
}

void EditButtonParams(TCreateParams& Params, DWORD Align, TBorderStyle Border)
{
    // EM_SETRECTNP is processed only by multi-line edits, hence ES_MULTILINE. WS_CLIPCHILDREN
    // keeps the edit's painting off the button window.
    Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN | Align;
    if (Border == bsNone)
        Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

TPsgSpinEdit::TPsgSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner), FButton(new TPsgSpinButton(this))
{
    // The spin button starts at 15 by 17 and sends focus back to this edit.
    FButton->SetBounds(0, 0, 15, 17);
    FButton->SetParent(this);
    FButton->FocusControl = this;
    FButton->OnUpClick = [this](TObject* Sender) { UpButtonClick(Sender); };
    FButton->OnDownClick = [this](TObject* Sender) { DownButtonClick(Sender); };
    SetText("0");
}

TPsgSpinEdit::~TPsgSpinEdit()
{
    Destroying();
    DestroyHandle();
}

// ---------------------------------------------------------------------------
// Values

int TPsgSpinEdit::ClampValue(int Value) const
{
    // Equal bounds mean no limit. Swapped bounds still work. For example, Min 10 and Max 0 clamp
    // to 0..10.
    if (MinValue == MaxValue)
        return Value;
    return std::clamp(Value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
}

double TPsgSpinEdit::ClampFloat(double Value) const
{
    if (MinFloatValue == MaxFloatValue)
        return Value;
    return std::clamp(Value, std::min(MinFloatValue, MaxFloatValue), std::max(MinFloatValue, MaxFloatValue));
}

TDateTime TPsgSpinEdit::ClampDate(TDateTime Value) const
{
    if (MinDateValue == MaxDateValue)
        return Value;
    return std::clamp(Value, std::min(MinDateValue, MaxDateValue), std::max(MinDateValue, MaxDateValue));
}

int TPsgSpinEdit::Value() const
{
    int v = 0;
    // Text that does not parse reads as MinValue, not 0.
    return TryStrToInt(Text(), v) ? v : MinValue;
}

void TPsgSpinEdit::SetValue(int Value)
{
    SetText(std::to_string(ClampValue(Value)));
    // When typing is disabled, the whole value is kept selected after each change.
    if (!FEditorEnabled && HandleAllocated())
        SelectAll();
}

double TPsgSpinEdit::FloatValue() const
{
    double v = 0;
    return TryStrToFloat(Text(), v) ? v : MinFloatValue;
}

void TPsgSpinEdit::SetFloatValue(double Value)
{
    Value = ClampFloat(Value);
    // A precision of 0 uses the general format. Otherwise the value is written with exactly
    // FPrecision decimals.
    SetText(FPrecision != 0 ? FloatToStrFixed(Value, FPrecision) : FloatToStrGeneral(Value));
}

TDateTime TPsgSpinEdit::DateValue() const
{
    const String text = Text();
    // An empty or "0" text reads as today's date. A text that does not parse reads as
    // MinDateValue.
    if (text != "0" && !text.empty()) {
        TDateTime d = 0;
        return TryStrToDate(text, d) ? d : MinDateValue;
    }
    return NowDateTime();
}

// Rewriting the text keeps the caret where it was, so that stepping the
// same field again works.
void TPsgSpinEdit::SetTextKeepCaret(const String& Value)
{
    // Without a window there is no caret, so 0 is used. The caret is capped at the new text's
    // length in UTF-16 units.
    const int caret = HandleAllocated() ? SelStart() : 0;
    SetText(Value);
    if (HandleAllocated())
        SetSelStart(std::min(caret, static_cast<int>(StrToWide(Value).size())));
}

void TPsgSpinEdit::SetDateValue(TDateTime Value)
{
    FDateValue = Value;
    // While loading, the value is only stored, unclamped. Loaded writes it to the text afterwards.
    if (IsLoading())
        return;
    FDateValue = ClampDate(Value);
    SetTextKeepCaret(DateToStr(FDateValue));
}

TDateTime TPsgSpinEdit::TimeValue() const
{
    TDateTime t = 0;
    return TryStrToTime(Text(), t) ? t : 0;
}

void TPsgSpinEdit::SetTimeValue(TDateTime Value)
{
    FTimeValue = Value;
    // The time is never clamped. While loading it is only stored, as with the date.
    if (!IsLoading())
        SetTextKeepCaret(TimeToStr(Value));
}

void TPsgSpinEdit::SetSpinType(TPsgSpinType Value)
{
    // The current text is read under the new type and rewritten in that type's format. The number
    // types and dates are clamped on the way.
    FSpinType = Value;
    switch (Value) {
    case sptNormal: SetValue(this->Value()); break;
    case sptFloat: SetFloatValue(FloatValue()); break;
    case sptDate: SetDateValue(DateValue()); break;
    case sptTime: SetTimeValue(TimeValue()); break;
    }
}

void TPsgSpinEdit::SetPrecision(int Value)
{
    FPrecision = Value;
    if (FSpinType == sptFloat)
        SetFloatValue(FloatValue());
}

void TPsgSpinEdit::Loaded()
{
    TCustomEdit::Loaded();
    // The stored date or time is written to the text first, so that SetSpinType reads it back
    // through DateValue or TimeValue.
    if (FSpinType == sptDate)
        SetText(DateToStr(FDateValue));
    else if (FSpinType == sptTime)
        SetText(TimeToStr(FTimeValue));
    SetSpinType(FSpinType);
}

// ---------------------------------------------------------------------------
// Stepping

int TPsgSpinEdit::CaretField(char Separator) const
{
    const String text = Text();
    const WideString wide = StrToWide(text);
    const int caret = SelStart();
    // The caret counts UTF-16 units, so the separator is searched in the wide form. A caret at or
    // before a separator belongs to the field on its left. For example, "12/05/2024" with the
    // caret at 4 gives field 2, since the second '/' is at 5.
    const auto first = wide.find(static_cast<wchar_t>(static_cast<unsigned char>(Separator)));
    if (first == WideString::npos || caret <= static_cast<int>(first))
        return 1;
    const auto second = wide.find(static_cast<wchar_t>(static_cast<unsigned char>(Separator)), first + 1);
    if (second == WideString::npos || caret <= static_cast<int>(second))
        return 2;
    return 3;
}

void TPsgSpinEdit::Step(int Sign, bool Page)
{
    // A read-only edit beeps and does not step.
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    switch (FSpinType) {
    // Page only matters for floats, which step by 1.0. Integers step by Increment and dates and
    // times by their field, whatever Page is.
    case sptNormal: SetValue(Value() + Sign * Increment); break;
    case sptFloat: SetFloatValue(FloatValue() + Sign * (Page ? 1.0 : IncrementFloat)); break;
    case sptDate: {
        const int field = CaretField(FormatSettings().DateSeparator);
        const TDateTime date = DateValue();
        const bool monthFirst = MonthFirst();
        TDateTime result = date;
        // Field 3 steps years. The first field steps months when the month comes first, and the
        // second field steps months otherwise. The remaining field steps days. For example, with
        // "dd/MM/yyyy" and the caret in the first field, the date moves by one day.
        if (field == 3)
            result = IncYears(date, Sign);
        else if ((field == 1) == monthFirst)
            result = IncMonth(date, Sign);
        else
            result = date + Sign;
        SetDateValue(result);
        break;
    }
    case sptTime: {
        const int field = CaretField(FormatSettings().TimeSeparator);
        // Fields 1, 2 and 3 step an hour, a minute and a second.
        const TDateTime unit = field == 1 ? EncodeTime(1, 0, 0, 0) : field == 2 ? EncodeTime(0, 1, 0, 0)
                                                                                : EncodeTime(0, 0, 1, 0);
        TDateTime t = TimeValue();
        if (Sign > 0) {
            t += unit;
        } else {
            // Down past midnight wraps to the previous evening.
            t = t + 1 - unit;
            if (t > 1)
                t -= 1;
        }
        SetTimeValue(t);
        break;
    }
    }
}

void TPsgSpinEdit::StepUp(bool Page) { Step(1, Page); }
void TPsgSpinEdit::StepDown(bool Page) { Step(-1, Page); }
void TPsgSpinEdit::UpButtonClick(TObject*) { StepUp(false); }
void TPsgSpinEdit::DownButtonClick(TObject*) { StepDown(false); }

// ---------------------------------------------------------------------------
// Characters

bool TPsgSpinEdit::IsValidChar(char Key)
{
    // Backspace is accepted only while typing is enabled.
    if (Key == VK_BACK)
        return FEditorEnabled;
    const TFormatSettings& fs = FormatSettings();
    const auto code = static_cast<unsigned char>(Key);
    const bool numberType = FSpinType == sptNormal || FSpinType == sptFloat;
    // The characters that a number may contain: the separators and the signs.
    const auto special = [&](char C) { return C == fs.DecimalSeparator || C == fs.ThousandSeparator || C == '-' || C == '+'; };
    // Enter and Ctrl+Enter (LF) would break the one-line value in the
    // multi-line window.
    bool result = Key == fs.DecimalSeparator || Key == fs.ThousandSeparator || Key == fs.TimeSeparator ||
                  Key == fs.DateSeparator || Key == '-' || IsDigit(Key) ||
                  (code < 32 && Key != VK_RETURN && Key != '\n');
    // A time or date separator is rejected outside its own type, unless it is also a number
    // character in a number type.
    if (Key == fs.TimeSeparator && FSpinType != sptTime && !(special(Key) && numberType))
        result = false;
    if (Key == fs.DateSeparator && FSpinType != sptDate && !(special(Key) && numberType))
        result = false;
    const String text = Text();
    // Without a window there is no selection, so it counts as empty at position 0.
    const int selStart = HandleAllocated() ? SelStart() : 0;
    const int selLength = HandleAllocated() ? SelLength() : 0;
    // A minus is accepted only at position 0 and only when no other minus lies outside the
    // selection. For example, "-5" with the caret at 0 and nothing selected rejects it.
    if (Key == '-' && (HoldsUncovered(text, '-', selStart, selLength) || selStart != 0))
        result = false;
    // Control characters (the clipboard keys) keep their decision from
    // above; the type rules limit what is typed.
    const bool printable = code >= 32;
    // Integers take only digits and the minus.
    if (FSpinType == sptNormal && printable)
        result = result && (Key == '-' || IsDigit(Key));
    if (FSpinType == sptFloat && printable) {
        if (Key == fs.ThousandSeparator)
            result = false;
        // A second decimal separator is rejected unless the existing one is selected.
        if (Key == fs.DecimalSeparator && HoldsUncovered(text, fs.DecimalSeparator, selStart, selLength))
            result = false;
        const auto p = text.find(fs.DecimalSeparator);
        // With the caret after the separator and no selection, a full set of decimals blocks the
        // key. For example, precision 2 and "3.14" give 4 >= 1 + 1 + 2.
        if (FPrecision > 0 && p != String::npos && selStart > static_cast<int>(p) && selLength == 0 && result &&
            static_cast<int>(text.size()) >= static_cast<int>(p) + 1 + FPrecision)
            result = false;
    }
    // At most two time separators are allowed, as in hours, minutes and seconds.
    if (FSpinType == sptTime && Key == fs.TimeSeparator &&
        std::count(text.begin(), text.end(), fs.TimeSeparator) >= 2)
        result = false;
    // With typing disabled, only control characters can pass.
    if (!FEditorEnabled && result && printable)
        result = false;
    return result;
}

void TPsgSpinEdit::KeyPress(char& Key)
{
    // A rejected key is beeped and cleared, so the base edit receives only accepted keys.
    if (!IsValidChar(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    if (Key != 0)
        TCustomEdit::KeyPress(Key);
}

void TPsgSpinEdit::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_RETURN && ReturnIsTab) {
        Key = 0;
        // Enter is replaced by a Tab key press posted to this window, after the current key is
        // done.
        PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    // Delete is swallowed while typing is disabled, as Backspace is in IsValidChar.
    if (Key == VK_DELETE && !FEditorEnabled) {
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

// The four stepping keys are taken before any key event sees them.
void TPsgSpinEdit::WMKeyDown(TMessage& Message)
{
    // PageUp and PageDown step by a page, and the arrows by one. These keys get result 0 and never
    // reach the base edit.
    switch (Message.WParam) {
    case VK_PRIOR: StepUp(true); break;
    case VK_NEXT: StepDown(true); break;
    case VK_UP: StepUp(false); break;
    case VK_DOWN: StepDown(false); break;
    default: TCustomEdit::WndProc(Message); return;
    }
    Message.Result = 0;
}

// The keypad's decimal key (bit 22 of the key data, as the keyboard layer
// marks it) types the locale's separator.
void TPsgSpinEdit::WMChar(TMessage& Message)
{
    // Only a '.' with bit 22 set is replaced, so the '.' on the main keyboard still types a dot.
    if (ExcelStyleDecimalSeparator && Message.WParam == '.' && (Message.LParam & (1 << 22)) != 0)
        Message.WParam = static_cast<unsigned char>(FormatSettings().DecimalSeparator);
    TCustomEdit::WndProc(Message);
}

void TPsgSpinEdit::WMPasteOrCut(TMessage& Message)
{
    // Paste and cut are refused while the text cannot be edited.
    if (!FEditorEnabled || ReadOnly()) {
        Message.Result = 0;
        return;
    }
    TCustomEdit::WndProc(Message);
}

void TPsgSpinEdit::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_PASTE:
    case WM_CUT: WMPasteOrCut(Message); break;
    default: TCustomEdit::WndProc(Message); break;
    }
}

// ---------------------------------------------------------------------------
// Focus

void TPsgSpinEdit::DoEnter()
{
    const bool pressing = GetKeyState(VK_LBUTTON) < 0;
    // A mouse press into an editable box keeps the click's caret position. Entry by keyboard, or
    // into a box that cannot be typed in, selects everything.
    if (AutoSelect && (!pressing || !FEditorEnabled))
        SelectAll();
    TCustomEdit::DoEnter();
}

void TPsgSpinEdit::DoExit()
{
    switch (FSpinType) {
    // On exit, an out-of-range value is rewritten clamped. Times are never clamped.
    case sptNormal: if (ClampValue(Value()) != Value()) SetValue(Value()); break;
    case sptFloat: if (ClampFloat(FloatValue()) != FloatValue()) SetFloatValue(FloatValue()); break;
    case sptDate: if (ClampDate(DateValue()) != DateValue()) SetDateValue(DateValue()); break;
    case sptTime: break;
    }
    TCustomEdit::DoExit();
}

// ---------------------------------------------------------------------------
// Look and layout

void TPsgSpinEdit::SetDirection(TSpinDirection Value)
{
    FDirection = Value;
    FButton->SetDirection(Value);
    Relayout();
}

void TPsgSpinEdit::SetEditAlign(TEditAlign Value)
{
    if (Value == FEditAlign)
        return;
    FEditAlign = Value;
    // The alignment is part of the window style, so an existing window has to be recreated.
    if (HandleAllocated())
        RecreateWnd();
}

void TPsgSpinEdit::SetSpinFlat(bool Value)
{
    FButton->UpButton()->SetFlat(Value);
    FButton->DownButton()->SetFlat(Value);
    FSpinFlat = Value;
}

void TPsgSpinEdit::SetSpinTransparent(bool Value)
{
    FButton->UpButton()->SetTransparent(Value);
    FButton->DownButton()->SetTransparent(Value);
    FSpinTransparent = Value;
    Relayout();
}

void TPsgSpinEdit::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    if (HandleAllocated())
        RecreateWnd();
    Relayout();
}

void TPsgSpinEdit::SetIsWinXP(bool Value)
{
    FButton->SetIsWinXP(Value);
}

// One pixel wider and back: the button and the text rectangle follow.
void TPsgSpinEdit::Relayout()
{
    // The width change runs Resize, which places the button and the text rectangle. The width then
    // goes back to what it was.
    SetWidth(Width() + 1);
    SetWidth(Width() - 1);
}

void TPsgSpinEdit::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    // eaRight and eaCenter map to their edit styles. Any other alignment is left-aligned.
    const DWORD align = FEditAlign == eaRight ? ES_RIGHT : FEditAlign == eaCenter ? ES_CENTER : 0;
    EditButtonParams(Params, align, FBorderStyle);
}

void TPsgSpinEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // The text rectangle needs a window handle, so it is set once the window exists.
    SetEditRect();
}

// The text stays left of the button.
TRect TPsgSpinEdit::FormattingRect() const
{
    const int inset = FBorderStyle == bsNone ? 1 : 0;
    // For example, client width 100, button 15 and bsSingle (inset 0) give a right edge of 83.
    return Rect(inset, inset, ClientWidth() - FButton->Width() - 2 - inset, ClientHeight() + 1);
}

void TPsgSpinEdit::SetEditRect()
{
    if (!HandleAllocated())
        return;
    RECT r = FormattingRect();
    SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

int TPsgSpinEdit::GetMinHeight()
{
    // The height is one line plus 2 pixels, and a single border adds four border widths.
    int result = EditLineHeight(Font()) + 2;
    if (FBorderStyle == bsSingle)
        result += 4 * GetSystemMetrics(SM_CYBORDER);
    return result;
}

void TPsgSpinEdit::Resize()
{
    TCustomEdit::Resize();
    // The text rectangle is only updated when the button was placed. A too-short edit was grown
    // instead.
    if (PlaceEditButton(*this, *FButton, GetMinHeight(), Ctl3D, FBorderStyle))
        SetEditRect();
}
