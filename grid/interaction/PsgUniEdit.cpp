// The Unicode edit, memo and edit with button.
#include "grid/interaction/PsgUniControls.h"

#include <algorithm>

#include "framework/Codepage.h"
#include "grid/interaction/PsgSpin.h"

// ---------------------------------------------------------------------------
// TCustomUNIEdit

// The font is made with character set 255 (OEM); the text reaches the
// window as wide characters whatever the font's character set.
TCustomUNIEdit::TCustomUNIEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    Font()->SetCharset(OEM_CHARSET);
}

TCustomUNIEdit::~TCustomUNIEdit()
{
    // The window is destroyed here, while this class's overrides are still in effect, rather than
    // left to the base destructor, where virtual calls would resolve to the base class.
    Destroying();
    DestroyHandle();
}

WideString TCustomUNIEdit::Text()
{
    return GetWideText(this);
}

void TCustomUNIEdit::SetText(const WideString& Value)
{
    SetWideText(this, Value);
}

// 8-bit text set while there is no window replaces the wide text too.
void TCustomUNIEdit::SetTextBuf(const String& Value)
{
    TCustomEdit::SetTextBuf(Value);
    if (!HandleAllocated())
        FindCaptionHolder(this, WideString())->Caption = StrToWide(Value);
}

void TCustomUNIEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // The wide caption is put back only after the base has created the window, because it is set
    // through the new handle.
    RestoreWideCaption(this);
}

void TCustomUNIEdit::DestroyWnd()
{
    // The wide caption is saved before the base destroys the window, while the handle can still be
    // read.
    SaveWideCaption(this);
    TCustomEdit::DestroyWnd();
}

void TCustomUNIEdit::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    // Character messages go through UnicodeCharMessage, with DefaultHandler as the call that
    // passes a message on.
    case WM_CHAR: UnicodeCharMessage(this, Message, [this](TMessage& M) { DefaultHandler(M); }); break;
    case WM_IME_COMPOSITION:
        // A composition that HandleImeComposition takes is answered with 0 and never reaches the
        // base procedure.
        if (HandleImeComposition(Handle(), Message))
            Message.Result = 0;
        else
            TCustomEdit::WndProc(Message);
        break;
    default: TCustomEdit::WndProc(Message); break;
    }
}

// ---------------------------------------------------------------------------
// TPsgUniCustomMemo

TPsgUniCustomMemo::TPsgUniCustomMemo(TComponent* AOwner) : TCustomUNIEdit(AOwner)
{
    SetBounds(0, 0, 200, 100);
}

void TPsgUniCustomMemo::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    // Style bits are read only when the window is created, so a changed setting takes effect only
    // through RecreateWnd.
    if (HandleAllocated())
        RecreateWnd();
}

void TPsgUniCustomMemo::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TPsgUniCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomUNIEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    // Without ES_AUTOHSCROLL, lines break at the right edge instead of scrolling sideways.
    if (FWordWrap)
        Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        Params.Style |= WS_HSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
}

void TPsgUniCustomMemo::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The base answer comes first; the bits are then cleared, so Tab and Enter reach the
        // dialog as the two flags say.
        TCustomUNIEdit::WndProc(Message);
        if (!FWantTabs)
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        if (!FWantReturns)
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return;
    }
    TCustomUNIEdit::WndProc(Message);
}
